#pragma once

#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// Which controls a window enables in each of its modes. The window keeps its mode in
// a member and applies it here; nothing reads an enabled state back to learn it.
template <typename Mode>
class ModeControls
{
public:
    void enable(QWidget *control, std::initializer_list<Mode> modes) { m_controls.push_back({control, modes}); }

    void apply(Mode mode) const
    {
        for (const auto &[control, modes] : m_controls)
            control->setEnabled(std::find(modes.begin(), modes.end(), mode) != modes.end());
    }

private:
    std::vector<std::pair<QWidget *, std::vector<Mode>>> m_controls;
};
