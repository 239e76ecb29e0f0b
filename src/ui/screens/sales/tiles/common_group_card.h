#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

// The face of a group tile (and of a hospitality position, and the group form's preview): the
// name, an optional subtitle, the icon at the bottom left and an optional larger one at the
// bottom right, in white on the item's colour.
class CommonGroupCard : public QWidget {
    Q_OBJECT
public:
    struct Face {
        QString name;
        std::optional<QString> color; // hexadecimal ARGB; the theme's primary colour when none
        QString icon = QStringLiteral("folder");
        QString trailingIcon; // none when empty
        QString subtitle; // shown only when not empty
    };

    explicit CommonGroupCard(QWidget* parent = nullptr);
    explicit CommonGroupCard(Face face, QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& rect, const Face& face);

    void setFace(Face face);
    const Face& face() const { return m_face; }
    QSize sizeHint() const override { return { 120, 120 }; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Face m_face;
};
