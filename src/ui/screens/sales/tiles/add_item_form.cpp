/*
 * Builds the form for one article tile and keeps three views of its quantity in step: the text,
 * the m_variable flag and the check box. The text is what counts in the end, as save() reads it
 * and ignores the flag. Clearing the field or toggling the box goes through setVariableQuantity(),
 * which rewrites the text, while leaving the field only derives the flag from what was typed.
 */
#include "screens/sales/tiles/add_item_form.h"

#include "keyboard/escape_route.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "services/article_image_provider.h"
#include "services/translator.h"
#include "utils/decimal_text_input_formatter.h"
#include "utils/formats.h"
#include "utils/input_formatter.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/article_row/article_avatar.h"
#include "widgets/article_row/article_description.h"
#include "widgets/article_row/custom_list_item_two.h"
#include "widgets/home/main_input.h"
#include "widgets/my_color_picker.h"
#include "widgets/primitives/action_buttons.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Stands for "variable" and is compared as text, so it must match exactly what
// getQuantityInFormat() gives for zero.
const QString kVariable = QStringLiteral("0,000");
constexpr int kMaxQuantityLength = 14;

} // namespace

AddItemForm::AddItemForm(Article article, std::optional<Shortcut> shortcut,
    std::function<void(const Answer&)> onSave, QWidget* parent)
    : QWidget(parent)
    , m_article(std::move(article))
    , m_onSave(std::move(onSave))
    , m_quantity(new TextController(QStringLiteral("1,000"), this))
{
    escape_route::onEscape(this, [this] {
        shortcut_tiles::closeSheetOf(this);
        return true;
    });
    setObjectName(QStringLiteral("addItemForm"));
    // The article's colour is the default; a readable colour on the existing tile replaces it
    // below.
    m_color = m_article.colorValue();
    if (shortcut) {
        // A tile without a quantity counts as 0. If formatting yields nothing, the text falls back
        // to kVariable, so the form opens as variable in that case too.
        const QString text = getQuantityInFormat(QString::number(shortcut->quantity.value_or(0), 'f', 3))
                                 .value_or(kVariable);
        m_quantity->setText(text);
        m_variable = text == kVariable;
        if (auto own = shortcut_tiles::readColor(shortcut->color))
            m_color = own;
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(10, 5, 10, 10));
    column->setSpacing(Scale::px(10));

    std::optional<ArticleImageProvider> image;
    if (m_article.imageLastModified)
        image = ArticleImageProvider { m_article.uuid, *m_article.imageLastModified };
    auto* avatar = new ArticleAvatar(m_article.name, m_color, true, image);
    CustomListItemTwo::Options rowOptions;
    rowOptions.hideArrow = true;
    rowOptions.height = 90;
    column->addWidget(new CustomListItemTwo(avatar, new ArticleDescription(m_article), rowOptions));

    const QString unit = m_article.uom && !m_article.uom->isEmpty() ? *m_article.uom : QStringLiteral("ком");
    MainInputOptions input;
    input.controller = m_quantity;
    input.labelText = translate(QStringLiteral("quantity")) + QStringLiteral(" (") + unit + QLatin1Char(')');
    input.hintText = translate(QStringLiteral("quantity"));
    input.icon = QStringLiteral("folder");
    input.numeric = true;
    input.width = 460;
    input.inputFormatters = { inputFormatter(DecimalTextInputFormatter(3)) };
    // The clear button does not leave the field empty: it writes "0,000" and ticks the box.
    input.onClear = [this] { setVariableQuantity(true); };
    input.onSubmitted = [this] { save(); };
    m_quantityInput = new MainInput(std::move(input));
    m_quantityInput->lineEdit()->setMaxLength(kMaxQuantityLength);
    // Lets eventFilter() see the field lose the focus; without it, a typed "0,000" would not tick
    // the box.
    m_quantityInput->lineEdit()->installEventFilter(this);
    // The field takes the sheet's width rather than a fixed one.
    m_quantityInput->setMinimumWidth(0);
    m_quantityInput->setMaximumWidth(QWIDGETSIZE_MAX);
    column->addWidget(m_quantityInput);

    m_variableBox = new QCheckBox(translate(QStringLiteral("variableQuantity")));
    m_variableBox->setObjectName(QStringLiteral("variableQuantity"));
    m_variableBox->setChecked(m_variable);
    connect(m_variableBox, &QCheckBox::toggled, this, [this](bool on) {
        // A toggle to the state already held must not go on, as setVariableQuantity() would
        // overwrite the typed quantity with "1,000" or "0,000".
        if (on != m_variable)
            setVariableQuantity(on);
    });
    column->addWidget(m_variableBox);

    column->addSpacing(Scale::px(10));
    column->addWidget(new QLabel(translate(QStringLiteral("groupSelectColor"))));
    // The primary colour is only the picker's starting value when no colour is known. It is not
    // stored in m_color here, and save() leaves the answer's colour unset as long as m_color is
    // empty.
    m_picker = new MyColorPicker([this](const QColor& color) { m_color = color; },
        shortcut_tiles::colorChoices(), m_color.value_or(shortcut_tiles::primaryColor()));
    column->addWidget(m_picker);

    m_actions
        = new ActionButtons([this] { save(); }, std::nullopt, [this] { shortcut_tiles::closeSheetOf(this); });
    column->addWidget(m_actions);
    column->addStretch(1);
    // Giving the form the focus puts the cursor in the quantity field.
    setFocusProxy(m_quantityInput->lineEdit());
}

QString AddItemForm::quantityText() const
{
    return m_quantity->text();
}

void AddItemForm::setQuantityText(const QString& text)
{
    m_quantity->setText(text);
}

// Switching off always restores "1,000"; a quantity typed before the switch is not remembered.
void AddItemForm::setVariableQuantity(bool on)
{
    m_variable = on;
    setQuantityText(on ? kVariable : QStringLiteral("1,000"));
    // Holds back toggled() from every listener, since the box is only following a change already
    // made.
    const QSignalBlocker block(m_variableBox);
    m_variableBox->setChecked(on);
}

bool AddItemForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_quantityInput->lineEdit() && event->type() == QEvent::FocusOut) {
        // Leaving the field: "0,000", or nothing at all, is a variable quantity.
        const QString text = quantityText();
        // Only the flag and the box follow here; the text stays as typed, so an empty field is
        // saved as an empty quantity.
        m_variable = text == kVariable || text.isEmpty();
        const QSignalBlocker block(m_variableBox);
        m_variableBox->setChecked(m_variable);
    }
    // The event is passed on, so the field still does its own work on losing the focus.
    return QWidget::eventFilter(watched, event);
}

void AddItemForm::save()
{
    Answer answer;
    answer.uuid = m_article.uuid;
    answer.quantity = quantityText();
    if (m_color)
        answer.color = shortcut_tiles::colorText(*m_color);
    if (m_onSave)
        m_onSave(answer);
}

void AddItemForm::keyPressEvent(QKeyEvent* event)
{
    // Keys the fields leave unhandled: Enter confirms.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on a focused button presses that button (cancel stays cancel).
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
        else
            save();
        return;
    }
    QWidget::keyPressEvent(event);
}
