// Facade operations of ladders, palindromes, Boggle and puzzles.
#include "zav_engine.h"

int ZavEngine::EchelleCible(char*, char*) { return -2; }
int ZavEngine::EchelleDistance(char*, int, char*) { return -2; }
int ZavEngine::CarollCible(char*, char*) { return -2; }
int ZavEngine::CarollDistance(char*, int, char*) { return -2; }
int ZavEngine::Palindrome(char*, char*, char*, int) { return -2; }
int ZavEngine::Boogle(int*, int, int, int, int, char*, char*) { return -2; }
int ZavEngine::BoogleMot(int, int, int, int, char*, char*, char*) { return -2; }
int ZavEngine::Puzzle(char*, int, int, int, int) { return -2; }
