/*
 * Builds the form for the payment code, purpose and reference of an IPS QR payment, and hands the
 * entered values back as one InvoiceFields. Each text lives in a TextController created from the
 * given fields before the inputs exist; the inputs edit those controllers and fields() reads them.
 * Input filters and length limits restrict what can be typed, but nothing here judges whether the
 * result is complete. The check box decides whether the purpose field is shown, and switching it
 * empties the purpose.
 */
#include "screens/invoice/ips_qr_section.h"

#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/icons.h"
#include "utils/input_formatter.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Drops what the reference number may not hold, as it is typed or pasted.
InputFormatter referenceFilter()
{
    // The filter sees the text before and after an edit and returns the one to keep.
    return [](const TextEditValue& oldValue, const TextEditValue& newValue) {
        QString kept;
        for (const QChar c : newValue.text) {
            if (ips_qr_rules::isReferenceInputChar(c))
                kept.append(c);
        }
        // Nothing was dropped, so the new value passes unchanged and keeps its cursor position.
        if (kept == newValue.text)
            return newValue;
        // Typing one refused character into a number of 5 leaves 5 kept, so the old value returns
        // and the cursor does not jump. A paste of 8 characters with 2 refused into an empty field
        // keeps 6 and puts the cursor behind them.
        return kept.size() == oldValue.text.size() ? oldValue : TextEditValue::withCursorAtEnd(kept);
    };
}

void stretch(MainInput* input)
{
    // Lets an input grow with its row: QWIDGETSIZE_MAX is Qt's value for no upper limit. The
    // height stays fixed.
    input->setMinimumWidth(Scale::px(60));
    input->setMaximumWidth(QWIDGETSIZE_MAX);
    input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace

IpsQrSection::IpsQrSection(const ips_qr_rules::InvoiceFields& fields, bool readOnly, QWidget* parent)
    : QWidget(parent)
    , m_code(new TextController(fields.paymentCode, this))
    , m_purpose(new TextController(fields.paymentPurpose, this))
    , m_model(new TextController(fields.referenceModel, this))
    , m_number(new TextController(fields.referenceNumber, this))
{
    setObjectName(QStringLiteral("ipsQrSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, Scale::px(6), 0, 0);
    column->setSpacing(Scale::px(10));

    auto* heading = new QWidget(this);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(Scale::px(8));
    auto* icon = new QLabel(heading);
    icon->setPixmap(Icons::icon(QStringLiteral("qr_code"), theme_applier::activeTheme().iconColor).pixmap(Scale::size(24, 24)));
    auto* title = new QLabel(translate(QStringLiteral("ipsQrSection")), heading);
    title->setObjectName(QStringLiteral("ipsQrSectionTitle"));
    title->setProperty("role", QStringLiteral("title"));
    title->setWordWrap(true);
    headingRow->addWidget(icon);
    headingRow->addWidget(title, 1);
    column->addWidget(heading);

    // Shared recipe for the four inputs. The untranslated label key doubles as the object name, so
    // lookups by name do not depend on the language.
    auto make = [this, readOnly](TextController* controller, const QString& label, const QString& hint,
                                 QList<InputFormatter> formatters, bool numeric, std::function<void()> onClear = {}) {
        MainInputOptions options;
        options.controller = controller;
        options.labelText = translate(label);
        options.hintText = hint;
        options.inputFormatters = std::move(formatters);
        options.numeric = numeric;
        options.readOnly = readOnly;
        options.onClear = std::move(onClear);
        auto* input = new MainInput(options, this);
        input->setObjectName(label);
        stretch(input);
        return input;
    };

    m_codeInput = make(m_code, QStringLiteral("ipsPaymentCode"), QStringLiteral("xxx"), { digitsOnlyFormatter() }, true);
    // The limit sits on the line edit itself, beside the digit filter: at most three digits fit.
    m_codeInput->lineEdit()->setMaxLength(3);
    column->addWidget(m_codeInput);

    m_fiscal = new QCheckBox(translate(QStringLiteral("ipsPaymentPurposeFiscal")), this);
    m_fiscal->setObjectName(QStringLiteral("ipsPaymentPurposeFiscal"));
    // Set before the toggled handler is connected further down. The other way round, a checked box
    // would empty the stored purpose while the form opens.
    m_fiscal->setChecked(fields.purposeIsFiscalNumber);
    m_fiscal->setEnabled(!readOnly);
    column->addWidget(m_fiscal);

    m_purposeInput = make(m_purpose, QStringLiteral("ipsPaymentPurpose"), translate(QStringLiteral("ipsPaymentPurposeHint")), {}, false);
    m_purposeInput->lineEdit()->setMaxLength(35);
    m_purposeInput->setVisible(!fields.purposeIsFiscalNumber);
    column->addWidget(m_purposeInput);
    connect(m_fiscal, &QCheckBox::toggled, this, [this](bool fiscal) {
        // Runs in both directions, so a typed purpose does not survive ticking and unticking the
        // box, and no hidden text is returned by fields() after a switch.
        m_purpose->clear();
        m_purposeInput->setVisible(!fiscal);
    });

    auto* referenceRow = new QHBoxLayout;
    referenceRow->setSpacing(Scale::px(8));
    m_modelInput = make(m_model, QStringLiteral("ipsReferenceModel"), QStringLiteral("97"), { digitsOnlyFormatter() }, true);
    m_modelInput->lineEdit()->setMaxLength(2);
    // These widths must come after make(), because stretch() inside it sets a smaller minimum and
    // removes the maximum. The model field stays between 90 and 130 units and the number takes the
    // rest of the row.
    m_modelInput->setMinimumWidth(Scale::px(90));
    m_modelInput->setMaximumWidth(Scale::px(130));
    // The number's clear icon empties the model with it.
    m_numberInput = make(m_number, QStringLiteral("ipsReferenceNumber"), translate(QStringLiteral("ipsReferenceNumberHint")),
                         { referenceFilter() }, false, [this] { m_model->clear(); });
    m_numberInput->lineEdit()->setMaxLength(20);
    referenceRow->addWidget(m_modelInput, 0, Qt::AlignBottom);
    referenceRow->addWidget(m_numberInput, 1, Qt::AlignBottom);
    column->addLayout(referenceRow);
}

ips_qr_rules::InvoiceFields IpsQrSection::fields() const
{
    // The values are matched by position, so this order has to follow the members of
    // InvoiceFields. The texts are returned as typed, without trimming.
    return { m_code->text(), m_fiscal->isChecked(), m_purpose->text(), m_model->text(), m_number->text() };
}

QList<QWidget*> IpsQrSection::focusStops() const
{
    // The list has the same five stops in either state of the check box; the purpose field is in
    // it even while it is hidden.
    return { m_codeInput->lineEdit(), m_fiscal, m_purposeInput->lineEdit(), m_modelInput->lineEdit(),
             m_numberInput->lineEdit() };
}
