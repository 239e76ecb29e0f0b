#pragma once

#include <QToolButton>

#include <optional>

class QLabel;

// The hospitality button: opens the positions grid in a sheet. With `showName` it also shows the
// selected position's name (two lines at most, smaller for longer names), kept current.
class HorecaButton : public QToolButton {
    Q_OBJECT
public:
    HorecaButton(double height, std::optional<double> width, bool showName, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    // The name's font size for a name of `length` characters.
    static int fontSizeFor(qsizetype length);

private:
    void updateName();
    void openGrid();

    QLabel* m_name = nullptr;
    double m_width;
};
