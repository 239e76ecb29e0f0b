/*
 * Builds a keypad of ten digit keys and two corner keys and turns presses, and typed keys where
 * autofocus is set, into edits of the caller's controller. The digit keys are handed the
 * controller and the limit; the delete key and keyPressEvent() edit the controller directly.
 * changed() reads the text back from the controller for onChanged, so it has to run after the
 * edit. The autofocus option decides more than focus: Escape, typed keys and what a screen reader
 * is told hang on it too.
 */
#include "widgets/numeric_keyboard.h"

#include "keyboard/escape_route.h"
#include "localization/focus_ring_colour.h"
#include "localization/theme_applier.h"
#include "services/translator.h"
#include "utils/text_controller.h"
#include "widgets/keyboard_button.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

// The callbacks keep the raw controller pointer and use it unchecked, so the controller must not
// be null and must outlive the keypad.
NumericKeyboardOptions NumericKeyboardOptions::pinEntry(TextController* controller, std::function<int()> length,
                                                       std::function<void(const QString&)> submit)
{
    NumericKeyboardOptions options;
    options.controller = controller;
    options.round = true;
    options.autofocus = true;
    // length() is asked again at each change, so the expected length may vary while the keypad
    // exists. The test is for equality: with a length of 4, the third digit submits nothing and
    // the fourth submits at once, without the check key.
    options.onChanged = [controller, length, submit](const QString& text) {
        controller->setText(text);
        if (text.size() == length())
            submit(controller->text());
    };
    options.onSubmit = [controller, submit](const QString&) { submit(controller->text()); };
    return options;
}

namespace {

// A keypad that takes the typed digits itself (the PIN entry) is a protected text field to a
// screen reader, named "PIN"; the other keypads only hold their keys and keep Qt's own interface.
class PinEntryAccessible : public QAccessibleWidget {
public:
    explicit PinEntryAccessible(QWidget* keypad)
        : QAccessibleWidget(keypad, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State result = QAccessibleWidget::state();
        result.passwordEdit = true;
        return result;
    }
};

// Returning nullptr leaves the object to other factories or to Qt's own interface. The focus
// policy stands for the autofocus option here, since the constructor sets one from the other.
QAccessibleInterface* pinEntryFactory(const QString& key, QObject* object)
{
    auto* keypad = qobject_cast<QWidget*>(object);
    if (key != QLatin1String("NumericKeyboard") || !keypad || keypad->focusPolicy() == Qt::NoFocus)
        return nullptr;
    return new PinEntryAccessible(keypad);
}

} // namespace

NumericKeyboard::NumericKeyboard(NumericKeyboardOptions options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pinEntryFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setObjectName(QStringLiteral("numericKeyboard"));
    // Set before the accessible name below: a change of name can make Qt ask for the interface,
    // and pinEntryFactory() decides by this policy.
    setFocusPolicy(m_options.autofocus ? Qt::StrongFocus : Qt::NoFocus);
    // Escape empties what was typed; with nothing typed it leaves as anywhere.
    escape_route::onEscape(this, [this] {
        // With "12" typed, the first Escape clears the text, reports the empty one and is used up;
        // the second finds nothing to clear and returns false.
        TextController* controller = m_options.controller;
        if (!m_options.autofocus || !controller || controller->text().isEmpty())
            return false;
        controller->clear();
        changed();
        return true;
    });
    if (m_options.autofocus)
        setAccessibleName(translate(QStringLiteral("pin")));

    // What every key of this keypad shares: shape, size and the text it edits.
    auto keyOptions = [this] {
        KeyboardButtonOptions key;
        key.round = m_options.round;
        key.controller = m_options.controller;
        key.width = m_options.buttonWidth;
        key.height = m_options.buttonHeight;
        return key;
    };
    // keyOptions is captured by reference, which holds because this lambda is used only inside the
    // constructor. The stored onPressed outlives it and so captures nothing but the keypad.
    auto digitOptions = [this, &keyOptions](int digit) {
        KeyboardButtonOptions key = keyOptions();
        key.maxLength = m_options.maxLength;
        key.text = QString::number(digit);
        if (m_options.showLetters)
            key.subtitle = lettersOf(digit);
        key.onPressed = [this](std::optional<QString>) { changed(); };
        return key;
    };
    m_digits.resize(10);
    for (int digit = 0; digit <= 9; ++digit)
        m_digits[digit] = new KeyboardButton(digitOptions(digit), this);

    // A replacement corner key gets none of the shared options or handlers here, so its caller
    // wires it up. It becomes the keypad's child when its row joins the column.
    if (m_options.leftButton) {
        m_left = m_options.leftButton;
    } else {
        KeyboardButtonOptions key = keyOptions();
        key.icon = QStringLiteral("backspace");
        key.onPressed = [this](std::optional<QString>) {
            if (TextController* controller = m_options.controller) {
                const QString text = controller->text();
                if (!text.isEmpty())
                    controller->setText(text.chopped(1));
            }
            changed();
        };
        key.onLongPress = [this] {
            if (m_options.controller)
                m_options.controller->clear();
        };
        m_left = new KeyboardButton(key, this);
        m_left->setAccessibleName(translate(QStringLiteral("delete")));
    }
    if (m_options.rightButton) {
        m_right = m_options.rightButton;
    } else {
        KeyboardButtonOptions key = keyOptions();
        key.icon = QStringLiteral("check_circle");
        key.onPressed = [this](std::optional<QString>) {
            if (m_options.onSubmit)
                m_options.onSubmit(m_options.controller ? m_options.controller->text() : QString());
        };
        m_right = new KeyboardButton(key, this);
        m_right->setAccessibleName(translate(QStringLiteral("confirm")));
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    const QList<QList<KeyboardButton*>> rows = {
        { m_digits[1], m_digits[2], m_digits[3] },
        { m_digits[4], m_digits[5], m_digits[6] },
        { m_digits[7], m_digits[8], m_digits[9] },
        { m_left, m_digits[0], m_right },
    };
    // A round keypad has stretches before, between and after its three keys, four in all, which
    // share the spare width. Otherwise there are just the two between the keys, and the outer keys
    // sit flush with the edges.
    for (const auto& keys : rows) {
        column->addSpacing(5);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        for (int i = 0; i < keys.size(); ++i) {
            if (m_options.round || i > 0)
                row->addStretch();
            row->addWidget(keys[i]);
        }
        if (m_options.round)
            row->addStretch();
        column->addLayout(row);
    }
}

// Typed digits are checked against m_options and on-screen presses against the limit handed to
// each key, so both must change together. No value means no limit.
void NumericKeyboard::setMaxLength(std::optional<int> maxLength)
{
    m_options.maxLength = maxLength;
    for (KeyboardButton* key : std::as_const(m_digits))
        key->setMaxLength(maxLength);
}

KeyboardButton* NumericKeyboard::digitKey(int digit) const
{
    return digit >= 0 && digit <= 9 ? m_digits[digit] : nullptr;
}

void NumericKeyboard::setButtonSize(double width, double height)
{
    m_options.buttonWidth = width;
    m_options.buttonHeight = height;
    for (KeyboardButton* key : std::as_const(m_digits))
        key->setKeySize(width, height);
    m_left->setKeySize(width, height);
    m_right->setKeySize(width, height);
}

QString NumericKeyboard::lettersOf(int digit)
{
    static const QStringList letters = { {}, {}, "ABC", "DEF", "GHI", "JKL", "MNO", "PRQS", "TUV", "WXYZ" };
    return digit >= 0 && digit <= 9 ? letters[digit] : QString();
}

void NumericKeyboard::changed()
{
    if (m_options.onChanged)
        m_options.onChanged(m_options.controller ? m_options.controller->text() : QString());
}

void NumericKeyboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_options.autofocus && !m_focusAsked) {
        m_focusAsked = true;
        setFocus(Qt::OtherFocusReason);
    }
}

void NumericKeyboard::paintEvent(QPaintEvent*)
{
    // The keypad that takes the typed digits shows that it has them: a ring around the keys, set
    // off from the sign-in screens' primary-coloured ground, or from the light ground elsewhere.
    // 3 wide, so that 2 of it stand out whole where the rounded corners are smoothed.
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = theme_applier::activeTheme();
    const QColor ring
        = m_options.round ? focus_ring::onGround(theme.colorScheme.primary) : focus_ring::onLight(theme);
    painter.setPen(QPen(ring, 3));
    painter.setBrush(Qt::NoBrush);
    // The inset of 1.5 is half the pen, so the stroke stays inside the widget: at a width of 200
    // it covers 0 to 3 and 197 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
}

// Each branch edits the controller first and then calls changed(). Ignored events travel on to the
// parent widget, which is where Enter goes.
void NumericKeyboard::keyPressEvent(QKeyEvent* event)
{
    TextController* controller = m_options.controller;
    // A held key adds one digit, not a row of them.
    if (!m_options.autofocus || !controller || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    const QString text = controller->text();
    const int key = event->key();
    if (key == Qt::Key_Backspace) {
        if (!text.isEmpty()) {
            controller->setText(text.chopped(1));
            changed();
        }
    } else if (key == Qt::Key_Delete) {
        controller->clear();
        changed();
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Main rows and number pad alike.
        if (!m_options.maxLength || text.size() < *m_options.maxLength) {
            // Qt numbers the digit keys in sequence, so Key_7 - Key_0 is 7 and the character is
            // '7'. A digit beyond the limit is dropped, yet its event is still accepted below.
            controller->setText(text + QChar(u'0' + (key - Qt::Key_0)));
            changed();
        }
    } else {
        event->ignore();
        return;
    }
    event->accept();
}
