#pragma once
// Help on the record books. It has no button: its title-bar close unloads it.
#include "platform/Controls.h"
#include "platform/Forms.h"

class QGroupBox;

namespace shell {

class Help : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char *kName = "Help";
    Help();

    QGroupBox *Frame1 = nullptr;
    platform::Label *Label1 = nullptr;
};

} // namespace shell
