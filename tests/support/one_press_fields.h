#pragma once

// One press, one action, in the text fields of whatever the keyboard crawl reaches: one Return,
// and separately one keypad Enter, in a field sends the middleware at most what the form's
// default button sends (the same methods and paths, none twice), and at most one request where
// no default button sends; the same key held about a second, the X server repeating it, sends no
// more than one press and leaves the form as one press does (the same layers open, the keyboard
// on the same control). A form that sends nothing as found is tried once more with the fixture
// values below in its empty fields; one that still refuses is checked as it is. Each press starts
// from the state the default button was tried in: where anything was sent since (a search run, an
// article found), the form is closed and opened again first. What a key or the default button
// saved is put back in the simulator before the next press, so that the crawl meets the data as
// it was. Header-only: it needs the widgets, which only the widget suites link.

#include "data_snapshot.h"
#include "support/crawl_frame_hooks.h"
#include "support/focus_walk.h"
#include "support/one_press_tally.h"
#include "support/sim_harness.h"
#include "sim_server.h"
#include "widgets/primitives/action_buttons.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <optional>

namespace keyboard_crawl {

class OnePressFields {
public:
    OnePressFields(SimHarness& sim, OnePressTally& tally)
        : m_sim(sim)
        , m_tally(tally)
    {
    }

    // Also holds the keys (about 1.5 s each), not only presses them.
    bool holdKeys = false;

    // A control that takes typed text: a line, a spin box, a multi-line field.
    static bool isTextField(const QWidget* widget)
    {
        if (auto* line = qobject_cast<const QLineEdit*>(widget)) {
            const QWidget* parent = line->parentWidget();
            // The boxes own their lines: a spin box is a field of its own, a pick list is not one.
            return !line->isReadOnly() && !qobject_cast<const QAbstractSpinBox*>(parent)
                && !qobject_cast<const QComboBox*>(parent);
        }
        if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
            return !spin->isReadOnly();
        if (auto* text = qobject_cast<const QTextEdit*>(widget))
            return !text->isReadOnly();
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
            return !plain->isReadOnly();
        return false;
    }

    // Presses, then holds, Return and keypad Enter in the field of `frame` known by `key`.
    void check(const FrameHooks& frame, const QString& key)
    {
        if (!frame.reset())
            return;
        QWidget* field = frame.find(key);
        if (!field)
            return;
        const QString where = frame.path + QStringLiteral(" > ") + frame.name(field) + QStringLiteral(" (one press): ");
        m_tally.forms.insert(frame.path);
        ++m_tally.fields;
        m_data = mwsim::DataSnapshot::take(m_sim.server().context().store);
        const Reference reference = referenceFor(frame, key, field);
        for (const PressedKey& pressed : kKeys) {
            const QString keyName = QString::fromLatin1(pressed.name);
            const std::optional<After> once = pressIn(frame, key, reference.filled, [&] { return frame.tap(pressed.key, pressed.modifiers); });
            if (!once) {
                frame.note(where + QStringLiteral("could not be reached again for ") + keyName);
                continue;
            }
            ++m_tally.presses;
            ++m_tally.pressesBySent[int(once->sent.size())];
            report(frame, judgeOnce(where + keyName, *once, reference));
            if (!holdKeys)
                continue;
            int presses = 0;
            const std::optional<After> held = pressIn(frame, key, reference.filled, [&] {
                presses = frame.hold(pressed.key);
                return presses >= 0;
            });
            if (!held) {
                frame.note(where + keyName + QStringLiteral(" held 1 s: could not be reached again, or not released"));
                continue;
            }
            ++m_tally.heldInFields;
            if (const QString wrong = judgeHeld(where + keyName, presses, *once, *held); !wrong.isEmpty())
                report(frame, { wrong });
        }
        frame.reset();
        unfill();
    }

private:
    // What a key (or the default button) did: the requests the simulator had, by method and path
    // and in order of name, and the state it left.
    struct After {
        QStringList sent;
        bool stands = true; // the frame
        QStringList layers;
        QString focus;
        int focusMoves = 0; // the keyboard's moves from control to control meanwhile
    };

    // The form's default button and what it sends from the same state.
    struct Reference {
        QString button; // empty: none found
        QStringList sent;
        bool filled = false; // the fixture values were needed for it to send
    };

    struct PressedKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    static constexpr int kLateWorkMs = 450;
    static constexpr int kQuietMs = 100;
    static constexpr int kOpeningQuietMs = 300;

    static constexpr PressedKey kKeys[] = { { Qt::Key_Return, Qt::NoModifier, "Return" },
        { Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter" } };

    // Buttons that are their form's default without saying so (a report's parameters confirm by
    // sending where they can, a cash deposit by its confirm), the first shown one of a form wins.
    static const QStringList& ownDefaults()
    {
        static const QStringList names { QStringLiteral("reportParamsSend"), QStringLiteral("reportParamsConfirm"),
            QStringLiteral("financialConfirm"), QStringLiteral("inventoryConfirm") };
        return names;
    }

    // The default button of the form that holds `field`: a dialog's default, an OK of a form's
    // button row, or one of ownDefaults(), in the nearest holder of the field that has one.
    static QAbstractButton* defaultButtonFor(const FrameHooks& frame, QWidget* field)
    {
        QWidget* root = frame.root();
        for (QWidget* holder = field->parentWidget(); holder; holder = holder->parentWidget()) {
            for (QPushButton* button : holder->findChildren<QPushButton*>()) {
                if (button->isDefault() && frame.holds(button))
                    return button;
            }
            for (ActionButtons* row : holder->findChildren<ActionButtons*>()) {
                if (frame.holds(row->okButton()))
                    return row->okButton();
            }
            for (const QString& name : ownDefaults()) {
                if (auto* button = holder->findChild<QAbstractButton*>(name); button && frame.holds(button))
                    return button;
            }
            if (holder == root)
                break;
        }
        return nullptr;
    }

    // What a field of a form is filled with when the form sends nothing without it.
    static QString fixtureFor(const QLineEdit* line)
    {
        const QString hints = (line->objectName() + QLatin1Char(' ') + line->placeholderText()).toLower();
        if ((line->inputMethodHints() & Qt::ImhEmailCharactersOnly) || hints.contains(QLatin1String("mail")))
            return QStringLiteral("kupac@primer.rs");
        return QStringLiteral("12");
    }

    // The empty fields of the frame get their fixture values; unfill() empties them again.
    void fill(const FrameHooks& frame)
    {
        QWidget* root = frame.root();
        if (!root)
            return;
        for (QLineEdit* line : root->findChildren<QLineEdit*>()) {
            if (!line->text().isEmpty() || !isTextField(line) || !frame.holds(line))
                continue;
            line->setText(fixtureFor(line));
            Q_EMIT line->textEdited(line->text());
            m_filled << line;
        }
    }

    // So that the rest of the crawl meets the form as it was.
    void unfill()
    {
        for (const QPointer<QLineEdit>& line : std::as_const(m_filled)) {
            if (line) {
                line->clear();
                Q_EMIT line->textEdited(QString());
            }
        }
        m_filled.clear();
    }

    QStringList sentSince(qsizetype from) const
    {
        QStringList sent;
        const QList<mwsim::JournalEntry> journal = m_sim.journal();
        for (qsizetype i = from; i < journal.size(); ++i)
            sent << journal.at(i).method + QLatin1Char(' ') + journal.at(i).path;
        sent.sort();
        return sent;
    }

    // What changes data goes back to how it was before the field's first press.
    void restoreData(const After& after)
    {
        const bool writes = std::any_of(after.sent.cbegin(), after.sent.cend(),
            [](const QString& request) { return !request.startsWith(QLatin1String("GET ")); });
        if (writes)
            mwsim::DataSnapshot::restore(m_sim.server().context().store, m_data);
    }

    // From the frame as the crawl left it (filled with the fixtures when `filled`), the keyboard
    // on the field known by `key`: runs `act` and sees what it did. Nothing when the field could
    // not be reached or the key not sent.
    std::optional<After> pressIn(const FrameHooks& frame, const QString& key, bool filled, const std::function<bool()>& act)
    {
        if (!(changedSince() ? frame.renew() : frame.reset()))
            return std::nullopt;
        QPointer<QWidget> field = frame.find(key);
        if (!field)
            return std::nullopt;
        if (filled)
            fill(frame);
        if (!field || !frame.focus(field))
            return std::nullopt;
        // A form opened anew goes on reading for a while (a read started by another's answer, far
        // apart in a slow build): what it reads belongs to the opening, not to the key.
        frame.settle(kOpeningQuietMs);
        // The journal keeps its last entries only: from empty, each press's requests are new ones.
        m_sim.clearJournal();
        After after;
        QObject watch;
        QObject::connect(qApp, &QApplication::focusChanged, &watch, [&after](QWidget*, QWidget* now) {
            if (now)
                ++after.focusMoves;
        });
        QElapsedTimer sinceAct;
        sinceAct.start();
        if (!act())
            return std::nullopt;
        // A key's work may go on a moment later: a form that saves checks its fields 300 ms after
        // the key, and what it does then (a request, an alert, the keyboard on a field to correct)
        // belongs to this key, not to the next one.
        QTest::qWait(int(std::max<qint64>(0, kLateWorkMs - sinceAct.elapsed())));
        frame.settle(kQuietMs);
        after.sent = sentSince(0);
        after.stands = frame.stands();
        after.layers = frame.layers();
        after.focus = focus_walk::describe(QApplication::focusWidget());
        restoreData(after);
        m_sentLast = !after.sent.isEmpty();
        m_journalSeen = m_sim.journal().size();
        return after;
    }

    // Whether the form may have changed since the last press: that press sent something, or the
    // crawl did since (more than the reads of a page opening), and its state (an article found,
    // a search run) is no longer the one every press must start from.
    bool changedSince() const
    {
        const QList<mwsim::JournalEntry> journal = m_sim.journal();
        if (m_sentLast || m_journalSeen < 0 || journal.size() < m_journalSeen)
            return true;
        return std::any_of(journal.cbegin() + m_journalSeen, journal.cend(),
            [](const mwsim::JournalEntry& entry) { return entry.method != QLatin1String("GET"); });
    }

    // What the default button of the field's form sends, from the state a key meets: as found,
    // else with the fixture values filled in.
    Reference referenceFor(const FrameHooks& frame, const QString& key, QWidget* field)
    {
        Reference reference;
        QAbstractButton* button = defaultButtonFor(frame, field);
        if (!button)
            return reference;
        const QString buttonKey = frame.keyOf(button);
        reference.button = frame.name(button);
        const QString cacheKey = frame.path + QLatin1Char('\n') + buttonKey;
        if (const auto known = m_references.constFind(cacheKey); known != m_references.cend())
            return *known;
        for (const bool filled : { false, true }) {
            const std::optional<After> clicked = pressIn(frame, key, filled, [&] {
                QWidget* found = frame.find(buttonKey);
                if (!found)
                    return false;
                QTest::mouseClick(found, Qt::LeftButton);
                return true;
            });
            if (!clicked)
                break;
            reference.sent = clicked->sent;
            reference.filled = filled;
            if (!clicked->sent.isEmpty())
                break;
        }
        m_references.insert(cacheKey, reference);
        return reference;
    }

    // The requests in order of name, a repeated one once with its count.
    static QString listed(const QStringList& sent)
    {
        if (sent.isEmpty())
            return QStringLiteral("nothing");
        QStringList shown;
        for (qsizetype i = 0; i < sent.size();) {
            const qsizetype from = i;
            while (i < sent.size() && sent.at(i) == sent.at(from))
                ++i;
            shown << (i - from > 1 ? QStringLiteral("%1 x%2").arg(sent.at(from)).arg(i - from) : sent.at(from));
        }
        return shown.join(QStringLiteral(", "));
    }

    // One press sends at most what the default button sends, none of it twice; without a
    // default button that sends, one request at most.
    static QStringList judgeOnce(const QString& where, const After& once, const Reference& reference)
    {
        QStringList faults;
        if (!reference.sent.isEmpty()) {
            QStringList left = reference.sent;
            const bool within = std::all_of(once.sent.cbegin(), once.sent.cend(),
                [&left](const QString& request) { return left.removeOne(request); });
            if (!within)
                faults << (where + QStringLiteral(" sends %1; its form's default button %2 sends %3")
                                  .arg(listed(once.sent), reference.button, listed(reference.sent)));
        } else if (once.sent.size() > 1) {
            faults << (where + QStringLiteral(" sends %1 requests: %2 (%3)")
                              .arg(once.sent.size())
                              .arg(listed(once.sent),
                                  reference.button.isEmpty() ? QStringLiteral("no default button")
                                                             : QStringLiteral("its default button %1 sends nothing")
                                                                   .arg(reference.button)));
        }
        return faults;
    }

    // Held, the key does what one press does: no more requests, the same layers, the keyboard on
    // the same control.
    static QString judgeHeld(const QString& where, int presses, const After& once, const After& held)
    {
        QStringList wrong;
        if (presses < 2)
            wrong << QStringLiteral("the server did not repeat it (%1 presses read)").arg(presses);
        if (held.sent.size() > once.sent.size())
            wrong << QStringLiteral("sends %1 (one press: %2)").arg(listed(held.sent), listed(once.sent));
        const auto state = [](const After& after) {
            return (after.stands ? QString() : QStringLiteral("the form closed, "))
                + (after.layers.isEmpty() ? QStringLiteral("no layer") : after.layers.join(QStringLiteral(", ")));
        };
        if (state(held) != state(once))
            wrong << QStringLiteral("leaves %1 (one press: %2)").arg(state(held), state(once));
        if (held.focus != once.focus)
            wrong << QStringLiteral("leaves the keyboard on %1 (one press: on %2)").arg(held.focus, once.focus);
        else if (held.focusMoves > once.focusMoves)
            wrong << QStringLiteral("moves the keyboard %1 times (one press: %2)").arg(held.focusMoves).arg(once.focusMoves);
        return wrong.isEmpty() ? QString() : where + QStringLiteral(" held 1 s ") + wrong.join(QStringLiteral("; "));
    }

    void report(const FrameHooks& frame, const QStringList& faults)
    {
        m_tally.faults += int(faults.size());
        for (const QString& text : faults)
            frame.fault(text);
    }

    SimHarness& m_sim;
    OnePressTally& m_tally;
    QByteArray m_data; // the simulator's data before the field's first press
    bool m_sentLast = true; // the last press sent something
    qsizetype m_journalSeen = -1; // the journal's length after the last press
    QHash<QString, Reference> m_references; // by frame and button
    QList<QPointer<QLineEdit>> m_filled; // fields given a fixture value, emptied after the field's presses
};

} // namespace keyboard_crawl
