#pragma once

#include <QSize>
#include <QString>

// How the main frame keeps the panes' sizes in the user profile (section "Layout"): each pane
// implements this beside being a widget. The frame reads and applies the sizes when it lays out
// its splitters and has each pane save its own before its window is destroyed.
class CViewLayout
{
public:
    virtual ~CViewLayout() = default;

    // Writes the pane's sizes to the profile: the size the frame gives, the one the pane has at
    // the split the user chose (its own, unless a window too small for that split squeezed it).
    virtual void SaveLayout(const QSize& size) = 0;
    // The pane's stored width and height; -1 each when the profile holds none.
    virtual void ReadLayout(int& width, int& height) = 0;
    // Applies stored sizes to the pane's own children.
    virtual void ApplyLayout() = 0;
};

namespace view_layout {

// "Layout/<key>" of the profile; -1 when absent or not a number.
int ReadValue(const QString& key);
void WriteValue(const QString& key, int value);
// "<name>Width" and "<name>Height", each -1 when absent.
void ReadPaneSize(const QString& name, int& width, int& height);
// Writes the size under "<name>Width" and "<name>Height".
void SavePaneSize(const QString& name, const QSize& size);

} // namespace view_layout
