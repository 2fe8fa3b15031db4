#pragma once

class MyButton;

/*  The enclosing synthesizer panel's handling of its radio groups: a panel
    switch reports every click to the nearest parent that implements this.
*/
class RadioGroupHandler
{
public:
    virtual ~RadioGroupHandler() = default;

    virtual void updateRadioButtons (MyButton* button) = 0;
};
