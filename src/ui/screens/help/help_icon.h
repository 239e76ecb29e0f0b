#pragma once

#include <QToolButton>

// The help button of app bars and sheets: a tap opens the documentation at `anchor` (or the full
// address it holds) in the system browser. 54 wide: the icon's 24 with 15 on either side.
class HelpIcon : public QToolButton {
    Q_OBJECT
public:
    explicit HelpIcon(const QString& anchor, QWidget* parent = nullptr);

    QString anchor() const { return m_anchor; }

    static constexpr double kWidth = 54;

    // Makes the modal sheets show this icon for their anchors.
    static void installForSheets();

private:
    QString m_anchor;
};
