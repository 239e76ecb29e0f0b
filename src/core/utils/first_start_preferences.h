#pragma once

class Preferences;

// Writes the preference defaults of a first start (no "termsOfUseAccepted" stored yet) and the
// ones added later whose keys are still absent. Values the cashier has set are left alone.
// `isCloud`: the terminal runs the cloud variant (it then prints receipts itself).
void writeFirstStartPreferences(Preferences& prefs, bool isCloud);
