#pragma once

#include "Infrastructure/IService.h"

namespace Vorplex {

class IInputController;
class Robot;
namespace Grid {
class GridItemsPicker;
}

class IPlayerController : public IService {
public:
    virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    // Given by the robot assembler when it is constructed.
    virtual void SetGridItemsPicker(Grid::GridItemsPicker* gridItemsPicker) = 0;
    // Given by the robot assembler each time it builds a robot.
    virtual void SetRobot(Robot* robot) = 0;
    virtual void Construct(IInputController* inputController) = 0;
};

}  // namespace Vorplex
