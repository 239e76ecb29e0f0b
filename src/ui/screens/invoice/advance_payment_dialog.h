#pragma once

#include "utils/advance_split.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class ActionButtons;
class MainInput;
class QLabel;
class TextController;

// `AdvancePaymentDialog`: the advance of an Advance invoice split over the tax labels of its lines,
// one amount field per label. It opens with the default split; OK stores the split in the state
// service (`advancePayment`) only when every check passes, closes and runs `onConfirm`. Cancel
// empties the fields; Escape closes without storing anything.
class AdvancePaymentDialog : public QWidget {
    Q_OBJECT
public:
    explicit AdvancePaymentDialog(std::function<void()> onConfirm, QWidget* parent = nullptr);

    // The labels in field order (sorted), and the labels of the lines that no current rate carries.
    const QStringList& fieldLabels() const { return m_fieldLabels; }
    const QStringList& labelsWithoutRate() const { return m_missing; }
    TextController* controller(const QString& label) const;
    MainInput* input(const QString& label) const;
    ActionButtons* actionButtons() const { return m_actions; }
    double advanceBase() const { return m_input.advanceBase; }
    double advanceAmount() const { return m_input.advanceAmount; }
    double splitSum() const { return m_splitSum; }

    // OK: the checks, then the split is stored, the sheet closes and onConfirm runs.
    void setPayments();
    // Cancel: every field empty; the dialog stays.
    void cleanForm();

private:
    void initData();
    void sumAdvance();
    void closeSheet();

    std::function<void()> m_onConfirm;
    advance_split::Input m_input;
    QStringList m_labels; // first-occurrence order
    QStringList m_fieldLabels; // sorted
    QStringList m_missing;
    QList<TextController*> m_controllers; // by m_fieldLabels
    QList<MainInput*> m_inputs;
    QLabel* m_summary = nullptr;
    QLabel* m_error = nullptr;
    ActionButtons* m_actions = nullptr;
    double m_splitSum = 0;
};
