#include "screens/invoice/buyer_code_box.h"

#include "services/translator.h"
#include "utils/scale.h"
#include "widgets/primitives/spoken_name.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

BuyerCodeBox::BuyerCodeBox(const QList<int>& codes, const QString& labelPrefix, QWidget* parent)
    : QComboBox(parent)
    , m_tableSize(int(codes.size()))
{
    setObjectName(labelPrefix + QStringLiteral("Code"));
    setFocusPolicy(Qt::StrongFocus);
    setPlaceholderText(QStringLiteral("-"));
    // Named after what it chooses, the code of the field beside it, which has the field's own name
    // ("Шифра: ID купца"): with no code chosen the box shows only "-", with one only the code.
    spoken_name::labelPickList(this, [labelPrefix] {
        return spoken_name::joined(translate(QStringLiteral("sifra")), translate(labelPrefix));
    });
    setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    for (int code : codes)
        addItem(QStringLiteral("%1: %2").arg(code).arg(translate(labelPrefix + QString::number(code))), code);
    setCurrentIndex(-1);
    // The list is wider than the closed box: it shows the labels in full.
    view()->setMinimumWidth(Scale::px(300));
    view()->setTextElideMode(Qt::ElideNone);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            Q_EMIT codeChosen(itemData(index).toInt());
    });
}

std::optional<int> BuyerCodeBox::code() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return currentData().toInt();
}

void BuyerCodeBox::setCode(std::optional<int> code)
{
    // One entry after the table stands for a code the table does not hold.
    while (count() > m_tableSize)
        removeItem(count() - 1);
    if (!code) {
        setCurrentIndex(-1);
        update();
        return;
    }
    int index = findData(*code);
    if (index < 0) {
        addItem(QString::number(*code), *code);
        index = count() - 1;
    }
    setCurrentIndex(index);
    update();
}

QString BuyerCodeBox::shortText() const
{
    const std::optional<int> chosen = code();
    return chosen ? QString::number(*chosen) + QLatin1Char(':') : QStringLiteral("-");
}

void BuyerCodeBox::paintEvent(QPaintEvent*)
{
    // Closed, the box shows only the code; the labels are for the open list.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = shortText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QSize BuyerCodeBox::sizeHint() const
{
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00:"));
    return { text + Scale::px(44), qMax(QComboBox::sizeHint().height(), Scale::px(40)) };
}

QSize BuyerCodeBox::minimumSizeHint() const
{
    return sizeHint();
}
