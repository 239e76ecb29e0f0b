#pragma once

#include <QWidget>

class QLabel;

// The selected position's name and a book icon, in the position's colour; kept current.
class HorecaLabel : public QWidget {
    Q_OBJECT
public:
    explicit HorecaLabel(QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QColor color() const;

private:
    void refresh();

    QLabel* m_name;
    QLabel* m_icon;
};
