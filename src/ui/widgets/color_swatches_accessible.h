#pragma once

// What a screen reader meets in a colour picker: a list named after its purpose, holding one item
// per swatch, named after its colour, the picked one checked and selected, the one under the
// focus ring focused; the press action of an item picks it as a tap does.
namespace color_swatches_accessible {

// Installs the factory for MyColorPicker once; later calls do nothing.
void install();

} // namespace color_swatches_accessible
