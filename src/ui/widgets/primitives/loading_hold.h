#pragma once

#include "widgets/primitives/loading_widget.h"

#include <QWidget>

// The loading spinner for as long as a scope holds it: shown on construction, removed on
// destruction or release(), whichever comes first. Kept in a coroutine's frame it goes away on
// every path out, an early return, an exception or the frame's destruction alike.
class LoadingHold {
public:
    explicit LoadingHold(QWidget* context)
        : m_overlay(context)
    {
        m_overlay.show();
    }
    ~LoadingHold() { m_overlay.hide(); }
    LoadingHold(const LoadingHold&) = delete;
    LoadingHold& operator=(const LoadingHold&) = delete;

    void release() { m_overlay.hide(); }
    bool isShowing() const { return m_overlay.isShowing(); }

private:
    LoadingOverlay m_overlay;
};
