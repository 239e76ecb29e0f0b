#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

// The OK / cancel pair at the bottom of a form, one at each end of the row. Neither button
// closes anything by itself.
class ActionButtons : public QWidget {
    Q_OBJECT
public:
    ActionButtons(std::function<void()> onOk, std::optional<QString> okText = std::nullopt,
                  std::function<void()> onCancel = {}, std::optional<QString> cancelText = std::nullopt,
                  QString okIcon = QStringLiteral("check"), QString cancelIcon = QStringLiteral("clear"),
                  QWidget* parent = nullptr);

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QSize sizeHint() const override { return { 400, buttonHeight() }; }
    QSize minimumSizeHint() const override { return { 0, buttonHeight() }; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int buttonHeight() const;
    void placeButtons();

    QPushButton* m_ok;
    QPushButton* m_cancel;
};
