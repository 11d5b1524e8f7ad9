// The floor layout generator.
#pragma once

class CDungeon {
public:
    CDungeon();
    ~CDungeon();
};
