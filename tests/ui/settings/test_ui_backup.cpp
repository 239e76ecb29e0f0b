// The backup section against the in-process simulator: what each tile asks the middleware, the
// toasts, the cloud list and its format, and where the keyboard goes back after its question, its
// cloud list and its file dialog.

#include "settings_fixture.h"

#include "screens/settings/backup_settings.h"
#include "screens/settings/cloud_files_list.h"
#include "screens/settings/cloud_files_model.h"
#include "screens/settings/settings_page.h"
#include "localization/localization.h"
#include "localization/localization_utils.h"
#include "widgets/primitives/loading_widget.h"

#include <QCoroTimer>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// A dialog that answers `path` (none: cancelled) without showing anything.
BackupSettings::PathDialog answering(std::optional<QString> path)
{
    // A QCoro task starts running as soon as it is called, and this body has no co_await, so
    // `path` is read from the closure before the call returns. An await added before the co_return
    // would read the capture later, when the closure may be gone.
    return [path](QPointer<QWidget>) -> QCoro::Task<std::optional<QString>> { co_return path; };
}

} // namespace

// Each slot that needs the simulator works on a fixture of its own, so its counts of toasts and
// requests start at zero and build on the steps before them in that slot: a step moved or added
// shifts the numbers below it.
class TestUiBackup : public QObject {
    Q_OBJECT

    static SettingsFixture* make()
    {
        // The caller owns the fixture and puts it in a unique_ptr. The logged-in cashier gets the
        // "backup" right, and toasts are recorded before anything is opened, so the first one is
        // not missed.
        auto* f = new SettingsFixture;
        f->recordToasts();
        f->ds().cashier = SettingsFixture::cashier({ QStringLiteral("backup") });
        return f;
    }
    // The question is looked up once, without waiting, so it must already be open when this is
    // called. QVERIFY leaves only this helper when it fails; the slot that called it goes on.
    static void confirm(SettingsFixture& f, const QString& name)
    {
        auto* dialog = f.overlay<YesNoDialog>(name);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    }
    // The settings at `width`, the backup section opened by Return on its entry as a cashier
    // opens it (a tile opened in place, or a page of the pane); none when it could not be.
    static std::unique_ptr<SettingsFixture> openBackupSection(int width)
    {
        std::unique_ptr<SettingsFixture> f(make());
        Settings* screen = f->openShellSettings(width, 800);
        SettingsTapRow* entry = screen ? screen->entryRow(QStringLiteral("backup")) : nullptr;
        if (!entry)
            return nullptr;
        // Keyboard focus is given only inside the active window, so the window is made active
        // before the entry takes the focus and the key.
        QApplication::setActiveWindow(&f->window());
        entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(entry, Qt::Key_Return);
        // The section may not be there yet: callers wait for the row they need.
        return f;
    }

private Q_SLOTS:
    // The dialogs are set on the class, not on a fixture, so they would outlive the slot that set
    // them. Qt Test calls this after each slot, a failed one too, and the file dialog test then
    // gets the default dialogs.
    void cleanup() { BackupSettings::restoreDefaultDialogs(); }

    void requestBodies()
    {
        std::unique_ptr<SettingsFixture> f(make());
        QWidget* context = f->openSettings();
        QVERIFY(context);
        const QString path = QDir::temp().filePath(QStringLiteral("backup.dat"));
        // Both dialogs answer the same path, so the import at the end asks for the backup that the
        // exports before it made.
        BackupSettings::setDialogs(answering(path), answering(path));

        BackupSettings::exportToFile(context);
        QVERIFY(QTest::qWaitFor([&] { return !f->toasts().isEmpty(); }, 15000));
        auto posts = f->requests(QStringLiteral("device/backup"), QStringLiteral("POST"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(SettingsFixture::bodyOf(posts.first()),
            (Json { { "cloud", false }, { "filename", path.toStdString() }, { "overwrite", true } }));
        // No Localization is set up in this slot, so the toast's text is its key with the
        // parameter in brackets.
        QCOMPARE(f->toasts().last(), QStringLiteral("backupSuccess(p=%1)").arg(path));

        // The same path again replaces the file.
        BackupSettings::exportToFile(context);
        QVERIFY(QTest::qWaitFor([&] { return f->toasts().size() == 2; }, 15000));
        QCOMPARE(f->toasts().last(), QStringLiteral("backupSuccess(p=%1)").arg(path));

        BackupSettings::exportToCloud(context);
        confirm(*f, QStringLiteral("exportCloudConfirm"));
        QVERIFY(QTest::qWaitFor([&] { return f->toasts().size() == 3; }, 15000));
        posts = f->requests(QStringLiteral("device/backup"), QStringLiteral("POST"));
        // A cloud backup sends a null filename, so the name in the toast, which begins with
        // "backup-", can't come from the request. The last entry is taken because the two file
        // exports are in the same list.
        QCOMPARE(SettingsFixture::bodyOf(posts.last()), (Json { { "cloud", true }, { "filename", nullptr }, { "overwrite", true } }));
        QVERIFY(f->toasts().last().startsWith(QStringLiteral("backupSuccess(p=backup-")));

        // Import comes last because it needs a backup at `path`; on a simulator without one it
        // ends in "genericError", as in refusalsAndCancels.
        BackupSettings::importFromFile(context);
        confirm(*f, QStringLiteral("importConfirm"));
        QVERIFY(QTest::qWaitFor([&] { return f->toasts().size() == 4; }, 15000));
        const auto restores = f->requests(QStringLiteral("device/restore"), QStringLiteral("POST"));
        QCOMPARE(restores.size(), 1);
        QCOMPARE(SettingsFixture::bodyOf(restores.first()), (Json { { "cloud", false }, { "filename", path.toStdString() } }));
        QCOMPARE(f->toasts().last(), QStringLiteral("restoreSuccess(p=%1)").arg(path));
    }

    void refusalsAndCancels()
    {
        std::unique_ptr<SettingsFixture> f(make());
        QWidget* context = f->openSettings();
        QVERIFY(context);
        // Cancelled dialogs send nothing.
        BackupSettings::setDialogs(answering(std::nullopt), answering(std::nullopt));
        // Export opens its dialog at once; import asks its question first, so only the import
        // needs a confirm here.
        BackupSettings::exportToFile(context);
        BackupSettings::importFromFile(context);
        confirm(*f, QStringLiteral("importConfirm"));
        // Nothing is meant to happen, so there is no event to wait for: the fixed time gives a
        // wrongly sent request the chance to show up.
        QTest::qWait(200);
        QVERIFY(f->requests(QStringLiteral("device/backup")).isEmpty());
        QVERIFY(f->requests(QStringLiteral("device/restore")).isEmpty());
        QVERIFY(f->toasts().isEmpty());
        // A context gone while the dialog is open sends nothing.
        auto* doomed = new QWidget(context);
        // This dialog answers a usable path after 100 ms, while the widget is deleted right after
        // the call. A request missing from the log is then due to the dead context, not to a
        // cancelled dialog.
        BackupSettings::setDialogs(
            [](QPointer<QWidget>) -> QCoro::Task<std::optional<QString>> {
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(100);
                co_await timer;
                co_return QStringLiteral("/tmp/x.dat");
            },
            answering(std::nullopt));
        BackupSettings::exportToFile(doomed);
        delete doomed;
        QTest::qWait(300);
        QVERIFY(f->requests(QStringLiteral("device/backup")).isEmpty());
        // Refused answers: the generic error, the overlay gone.
        BackupSettings::setDialogs(answering(QStringLiteral("/tmp/x.dat")), answering(QStringLiteral("/tmp/x.dat")));
        f->sim().failNext(QStringLiteral("device/backup"), 500, mwsim::Json { { "message", "disk full" } });
        BackupSettings::exportToFile(context);
        QVERIFY(QTest::qWaitFor([&] { return !f->toasts().isEmpty(); }, 15000));
        QCOMPARE(f->toasts().last(), QStringLiteral("genericError"));
        // No refusal is set up for this one: the only export that reached the simulator was
        // refused, so it has no backup to restore and answers with an error itself.
        BackupSettings::importFromFile(context);
        confirm(*f, QStringLiteral("importConfirm"));
        QVERIFY(QTest::qWaitFor([&] { return f->toasts().size() == 2; }, 15000));
        QCOMPARE(f->toasts().last(), QStringLiteral("genericError"));
        // The cloud list's refusal names the middleware's message.
        f->sim().failNext(QStringLiteral("device/backup/cloud"), 503, mwsim::Json { { "message", "offline" } });
        // Unlike the two cases above, the message sent by the middleware is shown, after "error:
        // ". The request fails after the question, so no sheet may be left open.
        BackupSettings::importFromCloud(context);
        confirm(*f, QStringLiteral("importConfirm"));
        QVERIFY(QTest::qWaitFor([&] { return f->toasts().size() == 3; }, 15000));
        QCOMPARE(f->toasts().last(), QStringLiteral("error: offline"));
        QVERIFY(!f->sheetContent());
    }

    void cloudList()
    {
        std::unique_ptr<SettingsFixture> f(make());
        QWidget* context = f->openSettings();
        QVERIFY(context);
        // None yet: the sheet with no cards.
        BackupSettings::importFromCloud(context);
        confirm(*f, QStringLiteral("importConfirm"));
        QTRY_VERIFY(f->sheetContent() && f->sheetContent()->findChild<CloudFilesList*>());
        auto* list = f->sheetContent()->findChild<CloudFilesList*>();
        QCOMPARE(list->model()->rowCount(), 0);
        SettingsPage::closeContaining(list);
        QTRY_VERIFY(!f->sheetContent());
        // One backup, then restore it by a click.
        BackupSettings::exportToCloud(context);
        confirm(*f, QStringLiteral("exportCloudConfirm"));
        QVERIFY(QTest::qWaitFor([&] { return !f->toasts().isEmpty(); }, 15000));
        BackupSettings::importFromCloud(context);
        confirm(*f, QStringLiteral("importConfirm"));
        QTRY_VERIFY(f->sheetContent() && f->sheetContent()->findChild<CloudFilesList*>());
        // The sheet was closed in between, so the old pointer is dead and the list has to be found
        // again.
        list = f->sheetContent()->findChild<CloudFilesList*>();
        // The tester checks the model's answers against Qt's rules for item models for as long as
        // it lives, and reports a breach as a failure of this slot.
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list->model()->rowCount(), 1);
        // The name is copied now because the sheet, and the model with it, may be gone by the time
        // the toast is compared.
        const QString name = list->model()->index(0).data().toString();
        QVERIFY(name.startsWith(QStringLiteral("backup-")));
        QVERIFY(list->model()->index(0).data(CloudFilesModel::SizeRole).toString().endsWith(QStringLiteral("MB")));
        QTest::qWait(50);
        // visualRect gives viewport coordinates, and item views take mouse events on the viewport,
        // so the click is sent there. The short wait before it lets the view lay out its rows;
        // without that the rectangle could be empty.
        const QRect first = list->view()->visualRect(list->model()->index(0));
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(QTest::qWaitFor([&] { return f->toasts().size() == 2; }, 15000));
        QCOMPARE(f->toasts().last(), QStringLiteral("restoreSuccess(p=%1)").arg(name));
        const auto restores = f->requests(QStringLiteral("device/restore"), QStringLiteral("POST"));
        QCOMPARE(SettingsFixture::bodyOf(restores.last()), (Json { { "cloud", true }, { "filename", name.toStdString() } }));
        QTRY_VERIFY(!f->sheetContent());
    }

    void cloudFormat()
    {
        // 1048576 * 3 / 2 is 1572864 bytes, and divided by 1048576 that is 1.5, shown with two
        // decimals as "1.50MB".
        QCOMPARE(CloudFilesModel::sizeText(1048576 * 3 / 2), QStringLiteral("1.50MB"));
        QCOMPARE(CloudFilesModel::sizeText(5 * 1048576), QStringLiteral("5.00MB"));
        QCOMPARE(CloudFilesModel::sizeText(std::nullopt), QString());
        const QDateTime utc(QDate(2026, 3, 1), QTime(22, 30, 5), QTimeZone::utc());
        // The expected text is worked out in the machine's own time zone, so the check holds
        // anywhere. One hour ahead of UTC it is "01.03.2026 23:30:05".
        QCOMPARE(CloudFilesModel::timeText(utc), utc.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        // The second entry has no name and no time. It must still make a row, with empty texts,
        // and not spoil the parsing of the first.
        const auto files = cloudFilesInfoListFromJson(
            R"([{"name":"a.bak","size":1572864,"createdAt":"2026-03-01T22:30:05Z"},{"size":5}])");
        CloudFilesModel model(files);
        QCOMPARE(model.index(0).data(CloudFilesModel::SizeRole).toString(), QStringLiteral("1.50MB"));
        QCOMPARE(model.index(0).data(CloudFilesModel::TimeRole).toString(), CloudFilesModel::timeText(utc));
        QCOMPARE(model.index(1).data().toString(), QString());
        QCOMPARE(model.index(1).data(CloudFilesModel::TimeRole).toString(), QString());
    }

    // By keyboard at both layouts: Return on a row, Return on the question's confirm; the cloud
    // list (empty, or with a backup) closed by Escape. The keyboard comes back to the row each time,
    // and the cloud list is named after its title.
    void keyboardComesBackToTheRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("backups"); // on the cloud before its list opens
        QTest::newRow("450, empty cloud") << 450 << 0;
        QTest::newRow("450, one backup") << 450 << 1;
        QTest::newRow("1400, empty cloud") << 1400 << 0;
        QTest::newRow("1400, one backup") << 1400 << 1;
    }
    void keyboardComesBackToTheRow()
    {
        QFETCH(int, width);
        QFETCH(int, backups);
        const std::unique_ptr<SettingsFixture> f = openBackupSection(width);
        QVERIFY(f);
        QWidget* toCloud = nullptr;
        QTRY_VERIFY((toCloud = f->window().findChild<QWidget*>(QStringLiteral("settingsRow_exportToCloud")))
                    && toCloud->isVisible());
        QWidget* fromCloud = f->window().findChild<QWidget*>(QStringLiteral("settingsRow_importFromCloud"));
        QVERIFY(fromCloud);
        // Used in failure messages to tell who holds the keyboard instead, as class and object
        // name, such as "QWidget#settingsRow_exportToCloud".
        const auto focusName = [] {
            QWidget* focus = QApplication::focusWidget();
            return focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char('#') + focus->objectName()
                         : QStringLiteral("<none>");
        };
        // Return is sent only once the confirm button has the focus; sent earlier it would reach
        // the row behind the question. A failed check leaves just the lambda, so callers look at
        // currentTestFailed() after it.
        const auto answerByReturn = [&f](const QString& question) {
            YesNoDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = f->overlay<YesNoDialog>(question)) != nullptr);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->confirmButton()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };

        // The question, confirmed: the backups are made and the keyboard is on the row again.
        for (int made = 0; made < backups; ++made) {
            toCloud->setFocus(Qt::TabFocusReason);
            QTest::keyClick(toCloud, Qt::Key_Return);
            answerByReturn(QStringLiteral("exportCloudConfirm"));
            if (QTest::currentTestFailed())
                return;
            // The loop index counts from zero, so the first pass waits for one POST. The spinner
            // counts as an overlay too, so the focus is checked only when the overlays are gone.
            QTRY_COMPARE_WITH_TIMEOUT(f->requests(QStringLiteral("device/backup"), QStringLiteral("POST")).size(), made + 1, 15000);
            QTRY_VERIFY(f->navigator()->overlays().isEmpty());
            QTRY_VERIFY2(QApplication::focusWidget() == toCloud, qPrintable(focusName()));
        }

        // The cloud list takes the keyboard under its title's name; Escape gives it back.
        fromCloud->setFocus(Qt::TabFocusReason);
        QTest::keyClick(fromCloud, Qt::Key_Return);
        answerByReturn(QStringLiteral("importConfirm"));
        if (QTest::currentTestFailed())
            return;
        CloudFilesList* list = nullptr;
        QTRY_VERIFY((list = f->window().findChild<CloudFilesList*>()) && list->isVisible());
        QCOMPARE(list->model()->rowCount(), backups);
        QTRY_VERIFY2(QApplication::focusWidget() == list->view(), qPrintable(focusName()));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list->view());
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("cloudBackupFilesListTitle"));
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!f->window().findChild<CloudFilesList*>());
        QTRY_VERIFY2(QApplication::focusWidget() == fromCloud, qPrintable(focusName()));
        // The check above passes at the first moment the focus is right. A late focus change could
        // still take it away, so it is checked again after a pause.
        QTest::qWait(100);
        QVERIFY2(QApplication::focusWidget() == fromCloud, qPrintable(focusName()));
    }

    // While a slow middleware makes the backup, the spinner takes no keyboard and is named in the
    // interface's language; the keyboard stays on the row that started it, where Return and
    // Escape do nothing meanwhile, and is there when the backup is done.
    void waitLeavesTheKeyboardOnTheRow()
    {
        const std::unique_ptr<SettingsFixture> f = openBackupSection(900);
        QVERIFY(f);
        Localization localization;
        localization.setLocale(localeForLanguageKey(QStringLiteral("sr-Cyrl-RS")));
        QWidget* toCloud = nullptr;
        QTRY_VERIFY((toCloud = f->window().findChild<QWidget*>(QStringLiteral("settingsRow_exportToCloud")))
                    && toCloud->isVisible());
        // The held-back answer keeps the spinner up while the keys below are tried.
        f->sim().delay(QStringLiteral("device/backup"), 600, 1, QStringLiteral("POST"));
        QStringList focused;
        QObject watching;
        // Each focus move is noted, so a spinner that had the focus for a moment is caught too.
        // `watching` is declared after `focused` and dies first, which cuts the connection before
        // the list goes.
        connect(qApp, &QApplication::focusChanged, &watching,
            [&focused](QWidget*, QWidget* now) { focused << (now ? QString::fromLatin1(now->metaObject()->className()) : QString()); });

        toCloud->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toCloud, Qt::Key_Return);
        YesNoDialog* question = nullptr;
        QTRY_VERIFY((question = f->overlay<YesNoDialog>(QStringLiteral("exportCloudConfirm"))) != nullptr);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(question->confirmButton()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        FullScreenLoader* spinner = nullptr;
        QTRY_VERIFY((spinner = f->window().findChild<FullScreenLoader*>()) != nullptr);
        QCOMPARE(spinner->focusPolicy(), Qt::NoFocus);
        QCOMPARE(spinner->accessibleName(), QStringLiteral("Сачекајте"));
        QTRY_COMPARE(QApplication::focusWidget(), toCloud);
        // Return could ask the question a second time, Escape could close the spinner and Tab
        // could move the focus on. One overlay, the spinner, and an unmoved focus show that none
        // of this happened.
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab })
            QTest::keyClick(toCloud, key);
        QCOMPARE(f->navigator()->overlayCount(), 1);
        QCOMPARE(QApplication::focusWidget(), toCloud);

        QTRY_VERIFY_WITH_TIMEOUT(f->navigator()->overlays().isEmpty(), 15000);
        // One POST in total: the Return pressed during the wait started no second backup.
        QCOMPARE(f->requests(QStringLiteral("device/backup"), QStringLiteral("POST")).size(), 1);
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), toCloud);
        QVERIFY2(!focused.contains(QStringLiteral("FullScreenLoader")), qPrintable(focused.join(QLatin1Char(' '))));
    }

    // The system's file dialog of "export" and "import", by keyboard at both layouts: a file typed
    // in its name field and taken by Return, or the dialog left by Escape. The main window gets
    // the keyboard back from the window system only after the dialog has gone (here the test
    // activates it, as a window manager does): the keyboard lands on the row that opened the
    // dialog, also after the spinner of the backup or restore it started.
    void fileDialogGivesTheKeyboardBackToTheRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("chosen");
        // Between them the four rows try each action with both endings, and each width with both
        // endings.
        QTest::newRow("450, export, file chosen") << 450 << QStringLiteral("export") << true;
        QTest::newRow("450, import, Escape") << 450 << QStringLiteral("import") << false;
        QTest::newRow("900, import, file chosen") << 900 << QStringLiteral("import") << true;
        QTest::newRow("900, export, Escape") << 900 << QStringLiteral("export") << false;
    }
    void fileDialogGivesTheKeyboardBackToTheRow()
    {
        QFETCH(int, width);
        QFETCH(QString, row);
        QFETCH(bool, chosen);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("kept.dat"));
        // The import gets an empty file it can find. For the export the file is left out, so the
        // dialog has nothing to ask about replacing.
        if (row == QLatin1String("import")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const std::unique_ptr<SettingsFixture> f = openBackupSection(width);
        QVERIFY(f);
        QWidget* opener = nullptr;
        QTRY_VERIFY((opener = f->window().findChild<QWidget*>(QStringLiteral("settingsRow_") + row)) && opener->isVisible());
        const auto focusName = [] {
            QWidget* focus = QApplication::focusWidget();
            return focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char('#') + focus->objectName()
                         : QStringLiteral("<none>");
        };

        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Return);
        if (row == QLatin1String("import")) {
            YesNoDialog* question = nullptr;
            QTRY_VERIFY((question = f->overlay<YesNoDialog>(QStringLiteral("importConfirm"))) != nullptr);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(question->confirmButton()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // The dialog may delete itself when it closes; the QPointer then turns null, which the
        // check after the keys accepts as closed.
        QPointer<QFileDialog> dialog;
        QTRY_VERIFY((dialog = f->window().findChild<QFileDialog*>()) && dialog->isVisible());
        QTRY_VERIFY(QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()));
        if (chosen) {
            // "fileNameEdit" is the object name of the field in Qt's own file dialog, so the test
            // depends on that one being shown and not a native one.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus(Qt::TabFocusReason);
            name->selectAll();
            QTest::keyClicks(name, path);
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QVERIFY(!dialog || !dialog->isVisible());
        f->window().activateWindow();

        // The backup or restore, asked for the file typed (the simulator holds no backup to restore).
        if (chosen) {
            QVERIFY(QTest::qWaitFor([&] { return !f->toasts().isEmpty(); }, 15000));
            const QString request = row == QLatin1String("export") ? QStringLiteral("device/backup") : QStringLiteral("device/restore");
            const auto asked = f->requests(request, QStringLiteral("POST"));
            QCOMPARE(asked.size(), 1);
            QCOMPARE(SettingsFixture::bodyOf(asked.first())["filename"], Json(path.toStdString()));
        }
        QTRY_VERIFY(f->navigator()->overlays().isEmpty());
        QTRY_VERIFY2(QApplication::focusWidget() == opener, qPrintable(focusName()));
        QTest::qWait(100);
        QVERIFY2(QApplication::focusWidget() == opener, qPrintable(focusName()));
        if (!chosen) {
            QVERIFY(f->requests(QStringLiteral("device/backup")).isEmpty());
            QVERIFY(f->requests(QStringLiteral("device/restore")).isEmpty());
        }
    }

    void tilesFollowTheVariant_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("devices") << QByteArray("SN=SIM-TEST\n")
                                 << QStringList { "exportToCloud", "export", "importFromCloud", "import" };
        // With CLOUD=true the cloud pair is gone, and so is the section's entry, though its two
        // file tiles would still be shown.
        QTest::newRow("cloud") << QByteArray("SN=SIM-TEST\nCLOUD=true\n") << QStringList { "export", "import" };
    }
    void tilesFollowTheVariant()
    {
        QFETCH(QByteArray, env);
        QFETCH(QStringList, tiles);
        SettingsFixture f(env);
        f.recordToasts();
        f.ds().cashier = SettingsFixture::cashier({ QStringLiteral("backup") });
        SettingsRows rows;
        BackupSettings::addRows(rows);
        rows.refresh();
        QCOMPARE(rows.shownKeys(), tiles);
        const SettingsEntry* entry = SettingsTree::entry(QStringLiteral("backup"));
        QCOMPARE(entry->visible(), tiles.size() == 4);
    }
};

// The test uses widgets, and for those QTEST_MAIN creates a QApplication. The .moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestUiBackup)
#include "test_ui_backup.moc"
