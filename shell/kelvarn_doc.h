// The document: the shell's single document holds nothing; the game keeps its state itself.
#pragma once

class CKelvarnDoc {
public:
    void Serialize() {}
    bool OnNewDocument() { return true; }
};
