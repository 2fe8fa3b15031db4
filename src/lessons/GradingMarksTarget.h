#pragma once

/*  How a graded patch shows on the panel: after each grading the patch grader
    tells its owner, control by control, whether the user's setting is right or
    wrong, or that the control has nothing to say for this hidden patch and is
    locked. The challenge implements it on its panel (markControl / lockControl)
    and remembers that it locked controls, so it can free them for the next try.
*/
class GradingMarksTarget
{
public:
    /** What a graded control shows after a grading. */
    enum Mark : int
    {
        unmarked = 0, /**< The control is not graded: no call is made. */
        right = 1,    /**< The user's value matches the hidden patch. */
        wrong = 2,    /**< It does not. */
        locked = 3    /**< The control is graded but cannot be heard in the hidden patch. */
    };

    virtual ~GradingMarksTarget() = default;

    /** Marks a graded control; `mark` is right (1) or wrong (2), never anything else. */
    virtual void markControlForGrading (int parameterIndex, int mark) = 0;

    /** Locks a graded control that is not heard in the hidden patch. */
    virtual void lockControlForGrading (int parameterIndex) = 0;
};
