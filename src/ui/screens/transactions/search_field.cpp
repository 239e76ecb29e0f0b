/*
 * Fills the options of one input for the transaction search forms, then loosens the widget's width
 * limits so that a layout can stretch it.
 */
#include "screens/transactions/search_field.h"

#include "utils/decimal_text_input_formatter.h"
#include "utils/scale.h"
#include "widgets/home/main_input.h"

MainInput* searchField(TextController* controller, const QString& label, const QString& hint, const QString& icon,
    std::function<void()> onSubmitted, QWidget* parent, bool numeric, bool amount)
{
    MainInputOptions options;
    options.onSubmitted = std::move(onSubmitted);
    options.controller = controller;
    options.labelText = label;
    options.hintText = hint;
    options.icon = icon;
    options.numeric = numeric;
    // `amount` adds the formatter and nothing else: it does not switch `numeric` on, which the
    // caller passes separately.
    if (amount)
        options.inputFormatters = { inputFormatter(DecimalTextInputFormatter(2)) };
    auto* input = new MainInput(options, parent);
    input->setMinimumWidth(Scale::px(120));
    input->setMaximumWidth(QWIDGETSIZE_MAX);
    input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return input;
}
