/*
 * Gives controls accessible names that survive a change of language. A naming call attaches a
 * helper to the control, both as a child and as an event filter; the helper runs its text function
 * at once and again on LanguageChange. Being a child ties its life to the control, and a repeated
 * call finds the earlier helper among the children and deletes it. A pick list gets a second
 * helper, which keeps a hidden buddy label.
 */
#include "widgets/primitives/spoken_name.h"

#include "services/translator.h"
#include "widgets/primitives/calendar_bar_names.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

namespace {

// Lives as a child of the control it names and names it again when the language changes.
class SpokenNameFollower : public QObject {
public:
    // The text function is kept and run again at each change of language, so whatever it captures
    // must stay valid as long as this object lives.
    SpokenNameFollower(QWidget* control, std::function<QString()> text)
        : QObject(control)
        , m_control(control)
        , m_text(std::move(text))
    {
        control->installEventFilter(this);
        rename();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control && event->type() == QEvent::LanguageChange)
            rename();
        // False lets the event travel on, so the control still handles its own language change.
        return false;
    }

private:
    void rename()
    {
        const QString name = m_text ? m_text() : QString();
        if (m_control->accessibleName() != name)
            m_control->setAccessibleName(name);
    }

    QWidget* m_control;
    std::function<QString()> m_text;
};

// The hidden caption of a pick list: a sibling of the box (a label names only a sibling), moved
// along when the box changes parent and retitled at every change of language.
class PickListCaption : public QObject {
public:
    PickListCaption(QComboBox* box, std::function<QString()> text)
        : QObject(box)
        , m_box(box)
        , m_caption(new QLabel)
        , m_text(std::move(text))
    {
        // A box named "unit" gets a caption named "unitCaption"; a later rename of the box is not
        // followed.
        m_caption->setObjectName(box->objectName() + QStringLiteral("Caption"));
        m_caption->setBuddy(box);
        // Hidden explicitly, because Qt shows a child that was never explicitly hidden together
        // with its parent.
        m_caption->hide();
        follow();
        retitle();
        box->installEventFilter(this);
    }

    // The caption is a child of the box's parent, not of the box, so it would outlive the box
    // without this. If the parent destroyed it first, the guarded pointer is null and the delete
    // does nothing.
    ~PickListCaption() override { delete m_caption; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::LanguageChange)
            retitle();
        if (watched == m_box && event->type() == QEvent::ParentChange)
            follow();
        return false;
    }

private:
    void follow()
    {
        // While the box has no parent both sides are null, and the caption waits for the
        // ParentChange event.
        if (m_caption && m_caption->parentWidget() != m_box->parentWidget()) {
            m_caption->setParent(m_box->parentWidget());
            m_caption->hide();
        }
    }

    void retitle()
    {
        if (m_caption)
            m_caption->setText(m_text ? m_text() : QString());
    }

    QComboBox* m_box;
    QPointer<QLabel> m_caption;
    std::function<QString()> m_text;
};

} // namespace

namespace spoken_name {

QString joined(const QString& first, const QString& second)
{
    return first + QStringLiteral(": ") + second;
}

void follow(QWidget* control, std::function<QString()> text)
{
    if (!control)
        return;
    // A second call replaces the first.
    const QObjectList children = control->children(); // a copy: a child is deleted on the way
    for (QObject* child : children) {
        // dynamic_cast, because the helper class has no Q_OBJECT, which qobject_cast needs.
        if (auto* old = dynamic_cast<SpokenNameFollower*>(child)) {
            control->removeEventFilter(old);
            delete old;
        }
    }
    new SpokenNameFollower(control, std::move(text));
}

void fromKey(QWidget* control, const QString& key)
{
    // Captured by value: the lambda is run long after the caller's string may be gone.
    follow(control, [key] { return translate(key); });
}

void fromKeys(QWidget* control, const QString& firstKey, const QString& secondKey)
{
    follow(control, [firstKey, secondKey] { return joined(translate(firstKey), translate(secondKey)); });
}

void labelPickList(QComboBox* box, std::function<QString()> text)
{
    if (!box)
        return;
    // Passes a copy, since the same function is moved into the caption below.
    follow(box, text);
    const QObjectList children = box->children();
    for (QObject* child : children) {
        if (auto* old = dynamic_cast<PickListCaption*>(child))
            delete old;
    }
    new PickListCaption(box, std::move(text));
}

void nameCalendar(QCalendarWidget* calendar, std::function<QString()> daysName)
{
    if (!calendar)
        return;
    // Looks the parts up by type among the calendar's descendants; one that is not found is passed
    // over.
    if (auto* days = calendar->findChild<QAbstractItemView*>())
        follow(days, std::move(daysName));
    if (auto* year = calendar->findChild<QSpinBox*>())
        fromKey(year, QStringLiteral("year"));
    nameCalendarBar(calendar);
}

} // namespace spoken_name
