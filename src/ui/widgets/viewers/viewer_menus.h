#pragma once

#include "models/e_invoice/attachments.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class QToolButton;
class QWidget;

// The entries of a viewer's actions menu: each map holds one entry, value to label.
using ViewerMenuItems = QList<QMap<QString, QString>>;

// A menu button (menu icon, named "actions") listing one entry per map, in order, each 48 high; choosing one runs
// `onSelected` with the map's first key.
QToolButton* makeActionsMenuButton(
    const ViewerMenuItems& items, std::function<void(const QString&)> onSelected, QWidget* parent);

// A menu button (paper clip, named "attachments") listing the attachments by id, or the translation of "document"
// for one without; choosing the i-th runs `onSelected(i)`.
QToolButton* makeAttachmentsMenuButton(
    const QList<Attachments>& attachments, std::function<void(int)> onSelected, QWidget* parent);
