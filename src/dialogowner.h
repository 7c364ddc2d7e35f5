// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DIALOGOWNER_H
#define DIALOGOWNER_H

#include <QPointer>

// Owns the most recent dialog of one kind: setting a new one deletes the one
// held before, and the owner deletes what it holds when it goes, unless it was
// released first. The dialogs' Qt parent is the dock item's widget, which the
// dock may delete before the plug-in; the Qt parent then deletes the dialog,
// and the guarded pointer turns null instead of being deleted a second time.
template<typename T>
class DialogOwner
{
public:
    DialogOwner() = default;
    DialogOwner(const DialogOwner &) = delete;
    DialogOwner &operator=(const DialogOwner &) = delete;
    ~DialogOwner() { reset(); }

    void reset(T *dialog = nullptr)
    {
        T *previous = m_dialog.data();
        m_dialog = dialog;
        if (previous != dialog)
            delete previous;
    }

    // Gives the dialog up without deleting it.
    void release() { m_dialog = nullptr; }

    T *get() const { return m_dialog.data(); }
    T *operator->() const { return m_dialog.data(); }
    explicit operator bool() const { return !m_dialog.isNull(); }

private:
    QPointer<T> m_dialog;
};

#endif // DIALOGOWNER_H
