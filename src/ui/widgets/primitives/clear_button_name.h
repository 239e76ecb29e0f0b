#pragma once

class QLineEdit;

// The clear button that QLineEdit::setClearButtonEnabled adds is a tool button without a name, so
// a screen reader announces a nameless button. This names it by the text of its action (Qt never
// draws that text). Call it after turning the clear button on.
void nameClearButton(QLineEdit* edit);
