#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CloseIndicator;
class QScrollArea;

// The bottom sheet of myModal: a panel at most 500 wide, centred, with rounded top corners, the
// close bar on top (and the help icon of `anchor` at its right end) and the content in a scroll
// area below. A press beside the panel closes the sheet like a press on the barrier.
class ModalSheet : public QWidget {
    Q_OBJECT
public:
    ModalSheet(QWidget* content, const QString& anchor, std::optional<QColor> backgroundColor, QWidget* parent = nullptr);

    static constexpr int kMaxWidth = 500;
    static constexpr int kHelpIconWidth = 54;

    // Builds the help icon of an anchor; set by the documentation feature. Without it, sheets
    // show no help icon.
    using HelpIconFactory = std::function<QWidget*(const QString& anchor)>;
    static void setHelpIconFactory(HelpIconFactory factory);

    QWidget* panel() const { return m_panel; }
    CloseIndicator* closeIndicator() const { return m_close; }
    QWidget* helpIcon() const { return m_help; }
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override { return { kMaxWidth, 100000 }; }

Q_SIGNALS:
    void outsidePressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_panel;
    CloseIndicator* m_close;
    QWidget* m_help = nullptr;
    QPointer<QWidget> m_content;
};
