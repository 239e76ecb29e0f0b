#pragma once

#include <QMainWindow>

class Navigator;

// The one window of the application: it hosts the page stack, which is the root of every toast
// and alert that has no screen of its own.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const QString& title = QStringLiteral("Malvo ESIR"), QWidget* parent = nullptr);
    ~MainWindow() override;

    Navigator* navigator() const { return m_navigator; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    Navigator* m_navigator;
};
