/*
 * Builds the bar that switches a tile grid between normal and edit mode, resizes its tiles and
 * fills it with category tiles. A slider move goes through slideTo, which hands the new size to
 * the caller's onChanged; the edit and done buttons go through setEditMode, which also writes the
 * flag that bars built later start from. The auto-fill runs as detached coroutines: counting, a
 * dialog, then adding or deleting tiles. The bar may be destroyed during each wait, so these steps
 * hold it through a QPointer and test it before touching members.
 */
#include "screens/sales/tiles/shortcut_size_slider.h"

#include "layouts/tile_pickers.h"
#include "screens/sales/tiles/category_auto_fill.h"
#include "services/notifier.h"
#include "services/translator.h"
#include "utils/detached_task.h"
#include "utils/icons.h"
#include "utils/navigator.h"
#include "utils/scale.h"
#include "widgets/primitives/yesno_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace {

// The slider works in tenths, so that a size keeps its fraction.
constexpr double kSteps = 10.0;

// Returned without a parent; the row layout adopts the button when it is added. The icon takes the
// palette colour of the moment of the call, and the tip doubles as accessible name because the
// button shows no text.
QToolButton* iconButton(const QString& name, const QString& icon, const QString& tip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(icon, QApplication::palette().color(QPalette::WindowText)));
    button->setIconSize(Scale::size(24, 24));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QLabel* iconLabel(const QString& icon, double size)
{
    auto* label = new QLabel;
    label->setPixmap(Icons::pixmap(icon, QApplication::palette().color(QPalette::WindowText), size));
    return label;
}

} // namespace

// m_options is declared before m_value, so the size can be read from it here although the
// parameter has been moved from.
ShortcutSizeSlider::ShortcutSizeSlider(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_editMode(shortcutsEditMode)
    , m_value(m_options.size)
    , m_edit(iconButton(
          QStringLiteral("shortcutsEdit"), QStringLiteral("edit"), translate(QStringLiteral("edit"))))
    , m_done(iconButton(QStringLiteral("shortcutsDone"), QStringLiteral("check_circle_outline"),
          translate(QStringLiteral("confirm"))))
    , m_slider(new QSlider(Qt::Horizontal))
    , m_valueLabel(new QLabel)
    , m_small(iconLabel(QStringLiteral("picture_in_picture"), 16))
    , m_large(iconLabel(QStringLiteral("picture_in_picture"), 24))
{
    setObjectName(QStringLiteral("shortcutSizeSlider"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Scale::margins(0, 0, 5, 0));
    row->setSpacing(Scale::px(4));
    row->addStretch(1);
    // Without this option m_category stays null, which is why later code tests it before use.
    if (m_options.showCategoryButton) {
        m_category = iconButton(QStringLiteral("shortcutsCategories"), QStringLiteral("account_tree"),
            translate(QStringLiteral("populateCategories")));
        row->addWidget(m_category);
        connect(m_category, &QToolButton::clicked, this,
            [this] { startDetached(showAutoAddDialog(), QStringLiteral("the category auto-fill")); });
    }
    row->addWidget(m_edit);
    m_slider->setObjectName(QStringLiteral("shortcutsSizeSlider"));
    m_slider->setAccessibleName(translate(QStringLiteral("size")));
    // With the default sizes the range is 750 to 1600. An arrow key moves the size by 1 (10
    // steps), a page key by 5 (50 steps).
    m_slider->setRange(int(m_options.minSize * kSteps), int(m_options.maxSize * kSteps));
    m_slider->setSingleStep(int(kSteps));
    m_slider->setPageStep(int(5 * kSteps));
    // Set before valueChanged is connected, so that showing the initial size does not call
    // onChanged.
    m_slider->setValue(int(std::lround(m_value * kSteps)));
    m_slider->setFixedWidth(sliderWidth(m_options.maxWidth));
    m_valueLabel->setObjectName(QStringLiteral("shortcutsSizeValue"));
    m_valueLabel->setMinimumWidth(Scale::px(28));
    m_valueLabel->setText(QString::number(std::lround(m_value)));
    row->addWidget(m_small);
    row->addWidget(m_slider);
    row->addWidget(m_valueLabel);
    row->addWidget(m_large);
    row->addWidget(m_done);
    // Position 905 becomes size 90.5, which the label shows rounded as 91.
    connect(m_slider, &QSlider::valueChanged, this, [this](int steps) { slideTo(steps / kSteps); });
    connect(m_edit, &QToolButton::clicked, this, [this] { setEditMode(true); });
    connect(m_done, &QToolButton::clicked, this, [this] { setEditMode(false); });
    const bool on = m_editMode;
    // Done here rather than through setEditMode, which would also move the focus and call
    // onEditModeChanged while the bar is still being built.
    for (QWidget* w : { static_cast<QWidget*>(m_small), static_cast<QWidget*>(m_slider),
             static_cast<QWidget*>(m_valueLabel), m_large, static_cast<QWidget*>(m_done) })
        w->setVisible(on);
    m_edit->setVisible(!on);
    if (m_category)
        m_category->setVisible(!on);
}

// A width of 400 gives 310, cut to 250; 300 gives 210; 120 gives 30, raised to 60. Scaling comes
// last, so the limits are in unscaled units.
int ShortcutSizeSlider::sliderWidth(double maxWidth)
{
    return Scale::px(std::max(60.0, std::min(maxWidth - 90, 250.0)));
}

void ShortcutSizeSlider::setMaxWidth(double maxWidth)
{
    m_options.maxWidth = maxWidth;
    m_slider->setFixedWidth(sliderWidth(maxWidth));
}

// Serves both the slider's own signal and direct calls, so the value is clamped here too.
// onChanged runs first, while value() still returns the previous size.
void ShortcutSizeSlider::slideTo(double value)
{
    value = std::clamp(value, m_options.minSize, m_options.maxSize);
    if (m_options.onChanged)
        m_options.onChanged(value);
    m_value = value;
    m_valueLabel->setText(QString::number(std::lround(value)));
    // Blocks valueChanged while the position is written back; otherwise a direct call would come
    // in here a second time and report the size twice.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(int(std::lround(value * kSteps)));
}

// The member and the shared flag change together. Focus moves to the slider or the edit button
// because the button just clicked is now hidden. onEditModeChanged comes last, when the bar
// already shows the new mode.
void ShortcutSizeSlider::setEditMode(bool on)
{
    m_editMode = on;
    shortcutsEditMode = on;
    for (QWidget* w : { static_cast<QWidget*>(m_small), static_cast<QWidget*>(m_slider),
             static_cast<QWidget*>(m_valueLabel), m_large, static_cast<QWidget*>(m_done) })
        w->setVisible(on);
    m_edit->setVisible(!on);
    if (m_category)
        m_category->setVisible(!on);
    (on ? static_cast<QWidget*>(m_slider) : static_cast<QWidget*>(m_edit))->setFocus();
    if (m_options.onEditModeChanged)
        m_options.onEditModeChanged(on);
}

// m_dialog is a QPointer, so it reads null once the dialog has been destroyed and a repeated call
// does nothing.
void ShortcutSizeSlider::closeDialog()
{
    if (!m_dialog)
        return;
    if (Navigator* navigator = Navigator::of(m_dialog))
        navigator->removeOverlay(m_dialog);
}

QCoro::Task<void> ShortcutSizeSlider::showAutoAddDialog()
{
    QPointer<ShortcutSizeSlider> self(this);
    const std::optional<category_auto_fill::Counts> counts = co_await category_auto_fill::counts();
    if (!self)
        co_return;
    // No counts means no dialog, so the end is signalled here for anyone waiting.
    if (!counts) {
        Q_EMIT autoFillFinished();
        co_return;
    }
    auto addAll = [self] {
        if (!self)
            return;
        self->closeDialog();
        startDetached(self->addCategories(false), QStringLiteral("adding category tiles"));
    };
    // An empty function tells the dialog that the action is not on offer. With counts of 12 in all
    // and 5 missing, all three actions are set; with 0 missing there is no addMissing, and with 12
    // missing no deleteAll.
    std::function<void()> addMissing;
    if (counts->missing >= 1) {
        addMissing = [self] {
            if (!self)
                return;
            self->closeDialog();
            startDetached(self->addCategories(true), QStringLiteral("adding missing category tiles"));
        };
    }
    std::function<void()> deleteAll;
    if (counts->all != counts->missing) {
        deleteAll = [self] {
            if (!self)
                return;
            self->closeDialog();
            self->confirmDeleteAll();
        };
    }
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    QWidget* dialog = TilePickers::factories().populateCategoryDialog(
        counts->all, counts->missing, addAll, addMissing, deleteAll);
    // Remembered so that the three actions can close the dialog before they start their work.
    m_dialog = dialog;
    navigator->showOverlay(dialog, { OverlayPlacement::Center, true });
}

QCoro::Task<void> ShortcutSizeSlider::addCategories(bool missingOnly)
{
    QPointer<ShortcutSizeSlider> self(this);
    // Copied before the wait, because m_options goes with the bar while the grid still has to be
    // reloaded if the bar is gone by then.
    std::function<void()> onReload = m_options.onReload;
    category_auto_fill::Outcome outcome;
    if (missingOnly)
        outcome = co_await category_auto_fill::addMissing();
    else
        outcome = co_await category_auto_fill::addAll();
    if (self) {
        // A partly failed run shows two toasts: with 7 done and 2 failed, first the error, then a
        // warning that counts 7. An aborted run shows the error alone and skips the reload.
        if (outcome.aborted || outcome.failed > 0)
            Notifier::instance().showToast(
                translate(QStringLiteral("errorAddingCategories")), ToastType::error);
        // The count is that of the tiles really created.
        if (!outcome.aborted) {
            const QString key
                = missingOnly ? QStringLiteral("missingCategoriesAdded") : QStringLiteral("categoriesAdded");
            Notifier::instance().showToast(
                translate(key, { { QStringLiteral("count"), QString::number(outcome.done) } }),
                outcome.failed > 0 ? ToastType::warning : ToastType::success);
        }
    }
    if (onReload && !outcome.aborted)
        onReload();
    // Tested again because onReload ran in between. The signal follows the reload, so a listener
    // finds it already requested.
    if (self)
        Q_EMIT self->autoFillFinished();
}

// Deletes nothing itself: deleteAllCategories starts from onConfirm, and only if the bar still
// exists by then.
void ShortcutSizeSlider::confirmDeleteAll()
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    YesNoOptions options;
    options.text = translate(QStringLiteral("confirmDeleteAllCategories"));
    QPointer<ShortcutSizeSlider> self(this);
    options.onConfirm = [self] {
        if (self)
            startDetached(self->deleteAllCategories(), QStringLiteral("deleting category tiles"));
    };
    navigator->showOverlay(new YesNoDialog(std::move(options)), { OverlayPlacement::Center, true });
}

// Follows the pattern of addCategories: onReload is copied before the wait, toasts need the bar,
// and the reload needs only a run that was not aborted.
QCoro::Task<void> ShortcutSizeSlider::deleteAllCategories()
{
    QPointer<ShortcutSizeSlider> self(this);
    std::function<void()> onReload = m_options.onReload;
    const category_auto_fill::Outcome outcome = co_await category_auto_fill::deleteAll();
    if (self) {
        if (outcome.aborted || outcome.failed > 0)
            Notifier::instance().showToast(
                translate(QStringLiteral("errorDeletingCategories")), ToastType::error);
        if (!outcome.aborted)
            Notifier::instance().showToast(
                translate(QStringLiteral("categoriesDeleted"),
                    { { QStringLiteral("count"), QString::number(outcome.done) } }),
                outcome.failed > 0 ? ToastType::warning : ToastType::success);
    }
    if (onReload && !outcome.aborted)
        onReload();
    if (self)
        Q_EMIT self->autoFillFinished();
}
