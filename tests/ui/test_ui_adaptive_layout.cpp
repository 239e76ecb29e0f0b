#include "adaptive_scaffold/adaptive_layout.h"
#include "adaptive_scaffold/adaptive_scaffold.h"
#include "utils/scale.h"

#include <QLineEdit>
#include <QToolButton>
#include <QTest>

namespace {

// The range includes `begin` and excludes `end`, so adjacent classes can share a border value;
// without an end it is open upwards.
std::shared_ptr<const Breakpoint> width(double begin, std::optional<double> end = std::nullopt)
{
    return std::make_shared<WidthPlatformBreakpoint>(begin, end);
}

SlotLayoutConfig labelled(const QString& key)
{
    // A widget handed in comes back untouched, still carrying the name from its creation. The
    // object name therefore tells which key's builder really made the widget.
    return SlotLayout::from(key, [key](QWidget* reuse) -> QWidget* {
        if (reuse)
            return reuse;
        auto* edit = new QLineEdit;
        edit->setObjectName(key);
        return edit;
    });
}

// The three width classes of the shell.
SlotMap byWidth(std::optional<SlotLayoutConfig> small, std::optional<SlotLayoutConfig> medium,
                std::optional<SlotLayoutConfig> large)
{
    // An empty config keeps its breakpoint in the map, so that class can be active and still show
    // nothing.
    return { { width(0, 750), small }, { width(750, 1020), medium }, { width(1020), large } };
}

QRectF rectOf(const std::array<std::optional<QRectF>, 6>& rects, SlotId id)
{
    // The enum value doubles as the array index. The negative rectangle stands for a slot that got
    // no place at all, which differs from a slot placed with zero size.
    return rects[static_cast<size_t>(id)].value_or(QRectF(-1, -1, -1, -1));
}

} // namespace

class TestUiAdaptiveLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void breakpoints_data();
    void breakpoints();
    void pickingByWindowWidth_data();
    void pickingByWindowWidth();
    void geometry_data();
    void geometry();
    void widgetPlacesRailBodyAndPane();
    void equalKeysKeepState();
    void railIsUpdatedInPlace();
};

void TestUiAdaptiveLayout::breakpoints_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("active");
    QTest::newRow("749.9 is small") << 749.9 << 0;
    QTest::newRow("750 is medium") << 750.0 << 1;
    QTest::newRow("1019.9 is medium") << 1019.9 << 1;
    QTest::newRow("1020 is large") << 1020.0 << 2;
    QTest::newRow("0 is small") << 0.0 << 0;
}

void TestUiAdaptiveLayout::breakpoints()
{
    QFETCH(double, width);
    QFETCH(int, active);
    const WidthPlatformBreakpoint classes[] { WidthPlatformBreakpoint(0, 750), WidthPlatformBreakpoint(750, 1020),
                                              WidthPlatformBreakpoint(1020) };
    // All three classes are asked at every width, so a gap or an overlap fails as well: 750.0 must
    // give false, true, false.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(classes[i].isActiveAt(width), i == active);
}

void TestUiAdaptiveLayout::pickingByWindowWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("749") << 749 << "small";
    QTest::newRow("750") << 750 << "medium";
    QTest::newRow("1020") << 1020 << "large";
    // 1500 lies in both 1020 to 2000 and 1400 to 2000, so only the order of the entries decides.
    QTest::newRow("overlap: the later entry wins") << 1500 << "wide";
    QTest::newRow("nothing active") << 3000 << "<none>";
}

void TestUiAdaptiveLayout::pickingByWindowWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(QString, chosen);
    // Must outlive the slot built on it below; locals are destroyed in reverse order, so the slot
    // goes first.
    QWidget window;
    window.resize(windowWidth, 600);
    const SlotMap map { { width(0, 750), labelled("small") },
                        { width(750, 1020), labelled("medium") },
                        { width(1020, 2000), labelled("large") },
                        { width(1400, 2000), labelled("wide") } };
    const auto picked = SlotLayout::pickWidget(&window, map);
    QCOMPARE(picked ? picked->key : QString("<none>"), chosen);

    // A slot with nothing chosen shows the empty 0 × 0 content.
    SlotLayout slot({}, &window);
    slot.setMap(map);
    slot.rebuild();
    QCOMPARE(slot.chosenKey(), chosen == "<none>" ? QString() : chosen);
    QCOMPARE(slot.sizeHint().isEmpty(), chosen == "<none>");
}

void TestUiAdaptiveLayout::geometry_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<bool>("rail");
    QTest::addColumn<bool>("bottomBar");
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<bool>("secondaryChosen");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QRectF>("body");
    QTest::addColumn<QRectF>("secondaryBody");
    QTest::addColumn<QRectF>("navigation");
    const QRectF none(-1, -1, -1, -1);
    // The rail leaves 1400 - 72 = 1328. The body takes 0.4 of that, 531.2, and the pane starts at
    // 72 + 531.2 = 603.2 with the remaining 796.8.
    QTest::newRow("rail, body and pane")
        << QSizeF(1400, 900) << true << false << true << true << false << QRectF(72, 0, 531.2, 900)
        << QRectF(603.2, 0, 796.8, 900) << QRectF(0, 0, 72, 900);
    // The body gets the whole 1328. The pane still has a rectangle, empty and at the right edge,
    // and not the "none" marker.
    QTest::newRow("pane with nothing chosen sits outside")
        << QSizeF(1400, 900) << true << false << true << false << false << QRectF(72, 0, 1328, 900)
        << QRectF(1400, 0, 0, 0) << QRectF(0, 0, 72, 900);
    // Same widths as the first row, with each x becoming 1400 - x - width: for the body 1400 - 72
    // - 531.2 = 796.8.
    QTest::newRow("right to left mirrors") << QSizeF(1400, 900) << true << false << true << true << true
                                           << QRectF(796.8, 0, 531.2, 900) << QRectF(0, 0, 796.8, 900)
                                           << QRectF(1328, 0, 72, 900);
    // The bar takes its 56 from the height, 900 - 56 = 844. No pane is given here, hence "none".
    QTest::newRow("bottom bar") << QSizeF(700, 900) << false << true << false << false << false
                                << QRectF(0, 0, 700, 844) << none << QRectF(0, 844, 700, 56);
    QTest::newRow("rail without pane") << QSizeF(900, 600) << true << false << false << false << false
                                       << QRectF(72, 0, 828, 600) << none << QRectF(0, 0, 72, 600);
}

void TestUiAdaptiveLayout::geometry()
{
    QFETCH(QSizeF, window);
    QFETCH(bool, rail);
    QFETCH(bool, bottomBar);
    QFETCH(bool, secondary);
    QFETCH(bool, secondaryChosen);
    QFETCH(bool, rightToLeft);
    QFETCH(QRectF, body);
    QFETCH(QRectF, secondaryBody);
    QFETCH(QRectF, navigation);
    SlotGeometryInput in;
    in.window = window;
    in.bodyRatio = 0.4;
    in.rightToLeft = rightToLeft;
    in.secondaryBodyChosen = secondaryChosen;
    // Having an entry is what makes a slot take part. The body's size is left invalid because its
    // rectangle comes from what the other slots leave over.
    in.given[static_cast<size_t>(SlotId::body)] = QSizeF();
    if (rail)
        in.given[static_cast<size_t>(SlotId::primaryNavigation)] = QSizeF(72, window.height());
    if (bottomBar)
        in.given[static_cast<size_t>(SlotId::bottomNavigation)] = QSizeF(window.width(), 56);
    if (secondary)
        in.given[static_cast<size_t>(SlotId::secondaryBody)] = QSizeF(0, 0);
    const auto rects = computeSlotGeometry(in);
    // An absolute tolerance absorbs the rounding in products such as 1328 * 0.4, and also works
    // where the expected value is 0.
    const auto near = [](const QRectF& a, const QRectF& b) {
        return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9
            && std::abs(a.width() - b.width()) < 1e-9 && std::abs(a.height() - b.height()) < 1e-9;
    };
    QVERIFY2(near(rectOf(rects, SlotId::body), body), qPrintable(QDebug::toString(rectOf(rects, SlotId::body))));
    QVERIFY2(near(rectOf(rects, SlotId::secondaryBody), secondaryBody),
             qPrintable(QDebug::toString(rectOf(rects, SlotId::secondaryBody))));
    // Each row has either a rail or a bottom bar, so one expected rectangle serves for both.
    const SlotId navId = rail ? SlotId::primaryNavigation : SlotId::bottomNavigation;
    QVERIFY2(near(rectOf(rects, navId), navigation), qPrintable(QDebug::toString(rectOf(rects, navId))));
}

void TestUiAdaptiveLayout::widgetPlacesRailBodyAndPane()
{
    AdaptiveLayout layout;
    layout.setBodyRatio(0.4);
    layout.resize(1400, 900);
    int selected = -1;
    const auto rail = AdaptiveScaffold::standardNavigationRail(
        { { QIcon(), QIcon(), "a" }, { QIcon(), QIcon(), "b" } }, {}, [&selected](int i) { selected = i; }, 0);
    layout.setSlot(SlotId::primaryNavigation, SlotLayoutSpec { byWidth(std::nullopt, SlotLayout::from("Primary Navigation Medium", rail),
                                                                       SlotLayout::from("Primary Navigation Large", rail)),
                                                               {} });
    layout.setSlot(SlotId::body, SlotLayoutSpec { byWidth(labelled("Body"), labelled("Body"), labelled("Body")), {} });
    // The second member is the key the slot itself reports, checked below; it is separate from
    // "Secondary Body Large", the key of the content.
    layout.setSlot(SlotId::secondaryBody,
                   SlotLayoutSpec { byWidth(std::nullopt, std::nullopt, labelled("Secondary Body Large")), "Secondary Body" });
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    layout.build();

    QCOMPARE(layout.slotLayout(SlotId::primaryNavigation)->geometry(), QRect(0, 0, 72, 900));
    // Whole pixels of the 531.2 and 603.2 split: 72 + 531 = 603 and 603 + 797 = 1400, so there is
    // neither gap nor overlap.
    QCOMPARE(layout.slotLayout(SlotId::body)->geometry(), QRect(72, 0, 531, 900));
    QCOMPARE(layout.slotLayout(SlotId::secondaryBody)->geometry(), QRect(603, 0, 797, 900));
    QCOMPARE(layout.slotLayout(SlotId::secondaryBody)->key(), QString("Secondary Body"));

    auto* box = qobject_cast<NavigationRailBox*>(layout.slotLayout(SlotId::primaryNavigation)->content());
    QVERIFY(box);
    QTest::mouseClick(box->rail()->destinationButton(1), Qt::LeftButton);
    QCOMPARE(selected, 1);

    // Narrower than the large class: no rail content for small, no pane content below large.
    layout.resize(700, 900);
    // The change of content is polled for, since it may need the event loop to run. Once the rail
    // is gone the body must fill the full 700.
    QTRY_COMPARE(layout.slotLayout(SlotId::primaryNavigation)->content(), nullptr);
    QCOMPARE(layout.slotLayout(SlotId::body)->geometry(), QRect(0, 0, 700, 900));
}

void TestUiAdaptiveLayout::equalKeysKeepState()
{
    AdaptiveLayout layout;
    layout.resize(700, 600);
    // Medium and large get different keys on purpose, while the body below uses one key for all
    // three classes.
    const auto railFor = [](const QString& key) { return SlotLayout::from(key, labelled(key).builder); };
    layout.setSlot(SlotId::primaryNavigation,
                   SlotLayoutSpec { byWidth(std::nullopt, railFor("Primary Navigation Medium"), railFor("Primary Navigation Large")), {} });
    layout.setSlot(SlotId::body, SlotLayoutSpec { byWidth(labelled("Body"), labelled("Body"), labelled("Body")), {} });
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    layout.build();
    auto* body = qobject_cast<QLineEdit*>(layout.slotLayout(SlotId::body)->content());
    QVERIFY(body);
    body->setText("typed on the small layout");

    layout.resize(800, 600);
    QTRY_VERIFY(layout.slotLayout(SlotId::primaryNavigation)->content());
    // The same pointer and the typed text together show that the body was kept across the border
    // at 750, not rebuilt.
    QCOMPARE(layout.slotLayout(SlotId::body)->content(), body);
    QCOMPARE(body->text(), QString("typed on the small layout"));
    // A QPointer turns null when its widget is destroyed, which lets the check below see the old
    // rail's deletion.
    QPointer<QWidget> mediumRail = layout.slotLayout(SlotId::primaryNavigation)->content();
    QVERIFY(mediumRail);
    QCOMPARE(mediumRail->objectName(), QString("Primary Navigation Medium"));

    layout.resize(1100, 600);
    // The builder returns a reused widget unchanged, so this name can only appear if the slot did
    // not pass the medium rail to the large builder.
    QTRY_COMPARE(layout.slotLayout(SlotId::primaryNavigation)->content()->objectName(),
                 QString("Primary Navigation Large"));
    QTRY_VERIFY(mediumRail.isNull());
    QCOMPARE(layout.slotLayout(SlotId::body)->content(), body);
}

void TestUiAdaptiveLayout::railIsUpdatedInPlace()
{
    const auto narrow = AdaptiveScaffold::standardNavigationRail({ { QIcon(), QIcon(), "home" } }, {}, {}, 0, false);
    const auto wide = AdaptiveScaffold::standardNavigationRail({ { QIcon(), QIcon(), "home" } }, {}, {}, 0, true,
                                                               [] { return new QToolButton; });
    // Built without a parent, so the pointer owns it.
    std::unique_ptr<QWidget> box(narrow(nullptr));
    QCOMPARE(box->width(), Scale::px(72));
    // Given an existing box, the builder must change that one and return it. Here it goes from 72
    // to 192 wide, with labels beside the icons.
    QCOMPARE(wide(box.get()), box.get());
    auto* rail = qobject_cast<NavigationRailBox*>(box.get())->rail();
    QVERIFY(rail->isExtended());
    QCOMPARE(box->width(), Scale::px(192));
    QCOMPARE(rail->destinationButton(0)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    const NavigationDestination destination { QIcon(), QIcon(), "x", false };
    QCOMPARE(AdaptiveScaffold::toRailDestination(destination).label, QString("x"));
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestUiAdaptiveLayout)
#include "test_ui_adaptive_layout.moc"
