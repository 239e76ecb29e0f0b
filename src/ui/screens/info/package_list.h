#pragma once

#include "utils/json.h"

#include <QList>
#include <QStringList>
#include <QWidget>

// The packages of the secure element, as a sheet: the title, then one card per package with
// "n. Invoice <objectName>" and its time of issue.
class PackageList : public QWidget {
    Q_OBJECT
public:
    // `windowHeight`: the list is as high as the window less 80.
    PackageList(
        const QString& title, const QList<Json>& packages, int windowHeight, QWidget* parent = nullptr);

    // The two lines of the n-th package (from 1).
    static QStringList packageLines(int number, const Json& package);
};
