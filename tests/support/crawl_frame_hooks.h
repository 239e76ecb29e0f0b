#pragma once

// What a check run on a frame of the keyboard crawl (tests/support/keyboard_crawl.h) needs of the
// crawler: the frame as it stands, put back after a key closed it or opened something over it,
// and the crawl's own ways to wait, to send keys from the X server and to record a fault. The
// checks live in headers of their own and see the crawler through these only.

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QWidget;

namespace keyboard_crawl {

struct FrameHooks {
    QString path; // the frame, as faults name it
    std::function<QWidget*()> root; // what holds its controls now
    std::function<bool(QWidget*)> holds; // a shown, enabled control of the frame
    std::function<QString(QWidget*)> keyOf; // a control's identity across openings
    std::function<QWidget*(const QString&)> find; // the control known by that identity, or null
    std::function<QString(QWidget*)> name; // how a control is named in faults
    std::function<bool()> stands; // the frame is there, also under what opened over it
    // What opened over the frame closes, and the frame opens again where a key closed it; false
    // when it could not be opened again.
    std::function<bool()> reset;
    // The frame closed and opened again as it opens, with nothing over it: the state a key left
    // in it (a value found, a search run) gone.
    std::function<bool()> renew;
    std::function<void(int quietMs)> settle; // until requests, layers and the keyboard have been quiet that long
    std::function<QStringList()> layers; // what is open over the window's page, by kind and class
    std::function<bool(QWidget*)> focus; // the keyboard to a control, the server's with it
    std::function<bool(Qt::Key, Qt::KeyboardModifiers)> tap; // one press and release from the server
    // Held down about a second with the server repeating it: the presses the application read,
    // -1 when they were not all released in time.
    std::function<int(Qt::Key)> hold;
    std::function<void(const QString&)> fault;
    std::function<void(const QString&)> note; // what was skipped and why
};

} // namespace keyboard_crawl
