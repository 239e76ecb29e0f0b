#pragma once

// The columns of the invoice table, in logical pixels, for a given content width: a delete button
// in front of every row, the article name across the row, and below it the unit price, the
// discount (only when it shows), the quantity and the line total, right-aligned in their columns.
struct InvoiceColumns {
    static constexpr double kDelete = 36;
    static constexpr double kDiscount = 60;
    static constexpr double kMaxQuantity = 80;

    double content = 0; // everything right of the delete button
    double price = 0;
    double discount = 0; // 0 while the column is hidden
    double quantity = 0;
    double total = 0;

    // `content` is the width beside the delete button.
    static InvoiceColumns forWidth(double content, bool showDiscount);
};
