// A two-legged body for the model renderer: legs with knees and feet, a torso, arms with elbows
// and hands, and a head, posed by joint angles. What makes a character its own (the head, clothes,
// held things, tails) comes from callbacks drawn in the frame of the part they belong to.
#pragma once

#include <functional>

#include "Model.h"

struct LimbPose {
    float swing = 0;   // degrees forward from hanging straight down
    float spread = 0;  // degrees outward to the side
    float bend = 0;    // elbow forwards, knee backwards
};

struct BodyPose {
    LimbPose leftArm, rightArm, leftLeg, rightLeg;
    float lean = 0;  // torso forwards (degrees)
    float turn = 0;  // torso turned left (degrees)
    float bob = 0;   // everything raised by this much (negative: lowered)
    float sit = 0;   // 0 standing .. 1 sitting (hips lowered, legs forwards)
    float headPitch = 0;  // head nodding down
    float headYaw = 0;
    float headRoll = 0;
    float roll = 0;   // the whole body tipped over to its right (degrees)
    float pitch = 0;  // the whole body tipped over forwards (degrees)
};

struct BodyBuild {
    float legLength = 11;
    float legRadiusTop = 2.6f;
    float legRadiusBottom = 2.0f;
    float hipHalfWidth = 2.8f;
    float footLength = 3.0f;
    float footWidth = 2.3f;
    float footHeight = 1.8f;
    float torsoHeight = 11;
    float torsoWidth = 5.5f;
    float torsoDepth = 4.0f;
    float shoulderHalfWidth = 5.5f;
    float armLength = 10;
    float armRadiusTop = 2.0f;
    float armRadiusBottom = 1.7f;
    float handRadius = 1.9f;
    float neck = 1.0f;
    int legMaterial = 0;
    int footMaterial = 0;
    int torsoMaterial = 0;
    int armMaterial = 0;
    int handMaterial = 0;
    bool drawLegs = true;
    bool drawArms = true;
};

struct Humanoid {
    BodyBuild build;
    // Head frame: origin at the top of the neck, z up, y the way the face looks.
    std::function<void(CModel&)> head;
    // Torso frame: origin between the hips, z up the spine.
    std::function<void(CModel&)> torso;
    // Hand frame: origin at the hand, -z continuing the forearm; side -1 left, +1 right.
    std::function<void(CModel&, int side)> hand;
};

void BuildHumanoid(CModel& model, const Humanoid& body, const BodyPose& pose);

// The walk: frame 0 and 2 are the two strides, frame 1 standing.
BodyPose WalkPose(int frame, float stride = 24);
