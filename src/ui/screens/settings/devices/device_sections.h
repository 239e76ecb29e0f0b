#pragma once

// Plugs the customer display, scale and payment terminal sections into the settings tree: their
// rows on the narrow layouts and their forms in the wide layout's "others" list.
void installDeviceSections();
