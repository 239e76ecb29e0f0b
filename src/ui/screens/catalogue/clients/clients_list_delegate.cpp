/*
 * Turns each client into text lines and hands them to the row painter that the register hits use
 * too. Row height is the same throughout, and the width follows the viewport. Whether a row ends
 * in an arrow is read from the model at paint time.
 */
#include "screens/catalogue/clients/clients_list_delegate.h"

#include "screens/catalogue/clients/client_description.h"
#include "screens/catalogue/clients/clients_list_model.h"
#include "screens/catalogue/clients/contact_row_painter.h"
#include "utils/scale.h"

#include <QAbstractItemView>

ClientsListDelegate::ClientsListDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

QSize ClientsListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The view is held weakly; once it is gone, the option's rectangle gives the width.
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return { width, Scale::px(ContactRowPainter::kRowHeight) };
}

void ClientsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The index must come straight from a ClientsListModel. Behind a proxy model the cast gives
    // null and nothing is drawn.
    const auto* model = qobject_cast<const ClientsListModel*>(index.model());
    if (!model)
        return;
    const Client& client = model->client(index.row());
    QList<ContactRowPainter::TextLine> lines;
    for (const ClientDescription::Line& line : ClientDescription::lines(client)) {
        const bool name = line.kind == ClientDescription::Kind::name;
        lines.append({ line.text, name ? 14.0 : 12.0, name, line.maxLines });
    }
    ContactRowPainter::paint(painter, option, client.clientName, lines,
        model->showArrows() ? ContactRowPainter::Trailing::arrow : ContactRowPainter::Trailing::none);
}
