#include "widgets/primitives/spoken_name.h"

#include "services/translator.h"

#include <QEvent>
#include <QWidget>

namespace {

// Lives as a child of the control it names and names it again when the language changes.
class SpokenNameFollower : public QObject {
public:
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
    for (QObject* child : control->children()) {
        if (auto* old = dynamic_cast<SpokenNameFollower*>(child)) {
            control->removeEventFilter(old);
            delete old;
        }
    }
    new SpokenNameFollower(control, std::move(text));
}

void fromKey(QWidget* control, const QString& key)
{
    follow(control, [key] { return translate(key); });
}

void fromKeys(QWidget* control, const QString& firstKey, const QString& secondKey)
{
    follow(control, [firstKey, secondKey] { return joined(translate(firstKey), translate(secondKey)); });
}

} // namespace spoken_name
