#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// `InvoiceTopInfo`: the info lines under the header (final invoice, issue time, buyer, cost
// centre, reference document number and time), each shown only while its data is present: the
// label at the start and the value at the end of the line, wrapping when they do not fit.
class InvoiceTopInfo : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceTopInfo(QWidget* parent = nullptr);

    void refresh();

    // The lines showing now, as "label|value" (tests and screenshots).
    QStringList shownLines() const;

private:
    struct Line {
        QWidget* row;
        QLabel* label;
        QLabel* value;
    };
    void set(int index, const std::optional<QString>& label, const QString& value);

    QList<Line> m_lines;
};
