/*
 * Draws a register hit through the same painter and at the same height as a row of the client
 * list. The lines come from the model's static helper, and the model's flag decides on the add
 * button, whose clicks CompaniesSearch recognises by position.
 */
#include "screens/catalogue/clients/companies_list_delegate.h"

#include "screens/catalogue/clients/companies_list_model.h"
#include "screens/catalogue/clients/contact_row_painter.h"
#include "utils/scale.h"

#include <QAbstractItemView>

CompaniesListDelegate::CompaniesListDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

QSize CompaniesListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return { width, Scale::px(ContactRowPainter::kRowHeight) };
}

void CompaniesListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Works only for a view set directly on a CompaniesListModel; with a proxy in between the row
    // stays unpainted.
    const auto* model = qobject_cast<const CompaniesListModel*>(index.model());
    if (!model)
        return;
    const CompanySearch& company = model->company(index.row());
    QList<ContactRowPainter::TextLine> lines;
    // Up to five lines in the row's 90: the smaller type keeps the bank account in.
    const QStringList texts = CompaniesListModel::lines(company);
    // The first entry is the name: it gets size 14 and up to two lines, the others size 11 and one
    // line each.
    for (int i = 0; i < texts.size(); ++i)
        lines.append({ texts.at(i), i == 0 ? 14.0 : 11.0, i == 0, i == 0 ? 2 : 1 });
    ContactRowPainter::paint(painter, option, company.name.value_or(QString()), lines,
        model->showAdd() ? ContactRowPainter::Trailing::add : ContactRowPainter::Trailing::none);
}
