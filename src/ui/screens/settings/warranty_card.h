#pragma once

#include <QTextBrowser>

// The warranty card of the outside device models, as one document: in Cyrillic for the Serbian
// locales (country "RS"), else in Latin script.
class WarrantyCard : public QTextBrowser {
    Q_OBJECT
public:
    explicit WarrantyCard(QWidget* parent = nullptr);

    static QString markdown(bool cyrillic);
};
