// The one-shot suspend save of a run.
#pragma once

class CInterruption {
public:
    CInterruption();
    ~CInterruption();
};
