/*
 * Edits the name and colour of one tile or position and shows the result live in a preview card.
 * The state is the text in m_name and the optional m_color, and a change to either runs
 * updatePreview(). save() packs both into an Answer for the onSave callback and leaves the sheet
 * open, because the receiver closes it. Cancel and Escape close the sheet without an answer.
 */
#include "screens/sales/tiles/group_form.h"

#include "keyboard/escape_route.h"
#include "screens/sales/tiles/common_group_card.h"
#include "screens/sales/tiles/shortcut_tiles.h"
#include "services/translator.h"
#include "utils/scale.h"
#include "utils/text_controller.h"
#include "widgets/home/main_input.h"
#include "widgets/my_color_picker.h"
#include "widgets/primitives/action_buttons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

GroupForm::Item GroupForm::Item::of(const Shortcut& tile)
{
    // The last value locks the name, which happens for category tiles alone.
    return { tile.id, tile.name, tile.color, shortcut_tiles::kindOf(tile) == shortcut_tiles::Kind::Category };
}

GroupForm::Item GroupForm::Item::of(const Position& position)
{
    return { position.id, position.name, position.color, false };
}

GroupForm::GroupForm(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_name(new TextController(QString(), this))
{
    escape_route::onEscape(this, [this] {
        shortcut_tiles::closeSheetOf(this);
        return true;
    });
    setObjectName(QStringLiteral("groupForm"));
    if (m_options.icon.isEmpty())
        m_options.icon = QStringLiteral("folder");
    if (m_options.label.isEmpty())
        m_options.label = translate(QStringLiteral("groupName"));
    // The item is read before the widgets are built, because the input takes its read-only flag
    // from m_nameLocked. The textChanged connection is made further down, so this setText() cannot
    // reach updatePreview() while there is no preview card yet.
    if (m_options.item) {
        m_nameLocked = m_options.item->nameLocked;
        m_name->setText(m_options.item->name.value_or(QString()));
        m_color = shortcut_tiles::readColor(m_options.item->color);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Scale::margins(10, 5, 10, 10));
    column->setSpacing(Scale::px(10));

    m_preview = new CommonGroupCard;
    m_preview->setFixedSize(Scale::size(120, 120));
    column->addWidget(m_preview, 0, Qt::AlignHCenter);

    MainInputOptions input;
    input.controller = m_name;
    input.labelText = m_options.label;
    input.hintText = m_options.label;
    input.icon = m_options.icon;
    input.width = 460;
    input.readOnly = m_nameLocked;
    input.onSubmitted = [this] { save(); };
    m_nameInput = new MainInput(std::move(input));
    m_nameInput->lineEdit()->installEventFilter(this);
    // The field takes the sheet's width rather than a fixed one.
    m_nameInput->setMinimumWidth(0);
    m_nameInput->setMaximumWidth(QWIDGETSIZE_MAX);
    column->addWidget(m_nameInput);
    connect(m_name, &TextController::textChanged, this, &GroupForm::updatePreview);

    column->addWidget(new QLabel(translate(QStringLiteral("groupSelectColor"))));
    // The primary colour is only the picker's starting value. m_color stays empty until the
    // callback runs, and save() then answers without a colour.
    m_picker = new MyColorPicker(
        [this](const QColor& color) {
            m_color = color;
            updatePreview();
        },
        shortcut_tiles::colorChoices(), m_color.value_or(shortcut_tiles::primaryColor()));
    column->addWidget(m_picker);

    m_actions
        = new ActionButtons([this] { save(); }, std::nullopt, [this] { shortcut_tiles::closeSheetOf(this); });
    column->addWidget(m_actions);
    column->addStretch(1);
    // The first call comes last, once the preview card and the colour are in place.
    updatePreview();
    // A locked name cannot be edited, so the focus goes to the picker instead.
    setFocusProxy(m_nameLocked ? static_cast<QWidget*>(m_picker) : m_nameInput->lineEdit());
}

QString GroupForm::name() const
{
    return m_name->text().trimmed();
}

void GroupForm::updatePreview()
{
    CommonGroupCard::Face face;
    // The preview follows the text as typed, while the answer uses the trimmed name().
    face.name = m_name->text();
    if (m_color)
        face.color = shortcut_tiles::colorText(*m_color);
    face.icon = m_options.icon;
    m_preview->setFace(face);
}

bool GroupForm::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void GroupForm::save()
{
    Answer answer;
    answer.name = name();
    if (m_color)
        answer.color = shortcut_tiles::colorText(*m_color);
    // A new group has no item, so its posId stays empty.
    if (m_options.item)
        answer.posId = m_options.item->id;
    if (m_options.onSave)
        m_options.onSave(answer);
}

void GroupForm::keyPressEvent(QKeyEvent* event)
{
    // Keys the fields leave unhandled: Enter confirms.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on a focused button presses that button (cancel stays cancel).
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
        else
            save();
        // The event stays accepted, so this Enter does not travel on to the parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}
