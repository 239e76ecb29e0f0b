#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class SettingsChoice;
class QPushButton;

// Which printer id the middleware uses for receipts, payment slips, orders and reports: four
// top-level keys of the settings map, each an id text "1" to "5" ("1" when absent). Nothing is
// sent until OK, which sends all four.
class PrintersAssignment : public QWidget {
    Q_OBJECT
public:
    explicit PrintersAssignment(QWidget* parent = nullptr);

    // "receiptsPrinter", "paymentPrinter", "ordersPrinter", "reportsPrinter".
    static const QStringList& keys();

    QString id(const QString& key) const { return m_ids.value(key); }
    SettingsChoice* choice(const QString& key) const { return m_choices.value(key); }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool saving() const { return m_saving; }

    void ok();
    void cancel();

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    void redraw();
    QCoro::Task<void> setData();
    void close();

    QHash<QString, QString> m_ids;
    QHash<QString, SettingsChoice*> m_choices;
    bool m_saving = false;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
