#pragma once

#include "services/data_service.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// A line on the bill as a cashier types it: the article's number in the code field, then Enter
// (the number pad's, as at a till) through the price and the quantity until the line is added.
inline bool addTypedLine(QLineEdit* code, const QString& number, int timeoutMs = 15000)
{
    const DataService& data = DataService::instance();
    const qsizetype before = data.invoice.items.size();
    const auto added = [&data, before] { return data.invoice.items.size() > before; };
    code->setFocus();
    QTest::keyClicks(code, number);
    for (int field = 0; field < 3 && !added(); ++field) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            return false;
        QTest::keyClick(at, Qt::Key_Enter, Qt::KeypadModifier);
        if (!QTest::qWaitFor([at, &added] { return QApplication::focusWidget() != at || added(); }, timeoutMs))
            return false;
    }
    return QTest::qWaitFor(added, timeoutMs);
}
