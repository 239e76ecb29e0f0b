#pragma once

#include <QTextBrowser>

// Shows HTML as markup only. Nothing runs (the engine has no scripting) and nothing is fetched:
// images and style sheets load only from data: addresses inside the text, never from the network
// or the disk. A click on an http or https link opens it in the system browser; other links do
// nothing.
class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    void setMarkup(const QString& html);

    QVariant loadResource(int type, const QUrl& name) override;

Q_SIGNALS:
    // A link the cashier clicked that is allowed to open.
    void externalLinkActivated(const QUrl& url);
};
