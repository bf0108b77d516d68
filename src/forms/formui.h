#pragma once

// A window's form, set up as the window's first member: the members declared after
// it (a field map, a mode table) can then hold its controls.
//     FormUi<Ui::FrmTjHuiyuan> ui{this};
//     FieldMap m_fields{this, {{ui.TxtName, …}}};
template <class Form>
struct FormUi : Form
{
    template <class Window>
    explicit FormUi(Window *window)
    {
        this->setupUi(window);
    }
};
