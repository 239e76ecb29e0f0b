#pragma once

#include "models/catalogue/article.h"
#include "models/catalogue/category.h"
#include "models/catalogue/shortcut.h"
#include "screens/sales/tiles/common_category_list.h"

#include <QCoroTask>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedWidget;
class ShortcutBreadcrumb;
class ShortcutGridModel;
class ShortcutGridView;
class ShortcutSizeSlider;

// `MostCommon`: the home screen's shortcut tile grid. It shows the open level's tiles in an
// endless numbered grid (or, for an open category tile, the category list), the breadcrumb of
// the navigation path and, on the top level of the expandable theme, the edit bar. A tap adds an
// article tile's article, opens a group or category tile, or offers to create a tile in an empty
// cell; a long press offers edit and delete; in edit mode tiles are dragged to other cells.
class MostCommon : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinSize = 75;
    static constexpr double kMaxSize = 160;

    explicit MostCommon(QWidget* parent = nullptr);

    // Loads the open level again (the navigation path's last entry, or the top level).
    QCoro::Task<void> reload();

    const std::optional<Shortcut>& openItem() const { return m_openItem; }
    double tileSize() const { return m_tileSize; }
    bool expandable() const { return m_expandable; }
    int columns() const { return m_columns; }
    bool editMode() const { return m_editMode; }

    ShortcutGridModel* model() const { return m_model; }
    ShortcutGridView* view() const { return m_view; }
    ShortcutBreadcrumb* breadcrumb() const { return m_breadcrumb; }
    ShortcutSizeSlider* editBar() const { return m_editBar; }
    CommonCategoryList* categoryList() const { return m_categoryList; }
    QMenu* menu() const { return m_menu; }

    // The actions of a cell (k from 1), as a tap, the menus and a drop run them.
    void tapCell(qint64 cell);
    QCoro::Task<void> tapArticle(Shortcut tile);
    void openTile(const Shortcut& tile);
    void showAddMenu(qint64 cell);
    void showTileMenu(const Shortcut& tile);
    QCoro::Task<void> removeItem(Shortcut tile);
    QCoro::Task<void> dropTile(Shortcut tile, qint64 cell);
    void goToRoot();
    void goToEntry(int index);

    // The sheets of the menus.
    void openArticlePicker(qint64 cell);
    void openGroupForm(qint64 cell, std::optional<Shortcut> edited);
    void openCategoryPicker(qint64 cell);
    void openArticleForm(
        const Article& article, qint64 cell, bool edit, std::optional<Shortcut> edited, bool returnOneStep);

    // The save paths of the forms and the category picker.
    QCoro::Task<void> saveArticleTile(Article article, qint64 cell, QString quantity,
        std::optional<QString> color, std::optional<Shortcut> edited, bool returnOneStep,
        QPointer<QWidget> form);
    QCoro::Task<void> saveGroupTile(qint64 cell, QString name, std::optional<QString> color,
        std::optional<Shortcut> edited, QPointer<QWidget> form);
    QCoro::Task<void> saveCategoryTile(Category category, qint64 cell, QPointer<QWidget> picker);

Q_SIGNALS:
    // A reload showed its answer.
    void reloaded();
    // A create, edit, move or delete request was answered.
    void saved();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLayout();
    void setTileSize(double size);
    void showBody();
    void startReload();
    std::optional<qint64> openGroupId() const;
    QPoint menuPoint() const;
    QMenu* freshMenu();

    ShortcutBreadcrumb* m_breadcrumb;
    ShortcutSizeSlider* m_editBar = nullptr;
    QStackedWidget* m_body;
    ShortcutGridModel* m_model;
    ShortcutGridView* m_view;
    QPointer<CommonCategoryList> m_categoryList;
    QPointer<QMenu> m_menu;
    QPointer<QWidget> m_pickerSheetContent;

    std::optional<Shortcut> m_openItem;
    std::optional<QPoint> m_tap;
    double m_tileSize = 90;
    bool m_expandable = false;
    int m_columns = 3;
    bool m_editMode = false;
    quint64 m_generation = 0;
};
