#pragma once

#include <QMainWindow>

// The one window of the application; it hosts the page stack.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
