// The game's scene objects in scene descriptions (SceneDescription.h): each element below is
// written as the game's scene object of that kind, by the scene object's own serialisation.
//
//   <Terrain name="Britain_MS_01" script="Britain_MS_00.lua" calmMusic="calm" battleMusic="battle"
//            epicMusic="epic" fourthText="" cameras="StartCam" minHeight="0" maxHeight="1500"
//            centre="0 0" halfSize="6000 6000" value="0"/>
//   <Airport name="North" ship="root" position="0 0 0" heading="0" size="900 300 20"
//            relativePosition="0 0 0">
//     <Runway start="-400 0 0" end="400 0 0" width="40" centre="0 0 0">
//       <ParkingPoint name="P1" position="-350 60 0"/>
//       <Boundary startName="A" start="-900 0 0" endName="B" end="-500 0 0"/>
//     </Runway>
//   </Airport>
//   <Camera name="Intro" type="0" fov="1.0" first="IntroPath" second="Hangar" parameter="0"
//           reverse="0" attach="0" spare="0" position="0 0 50" heading="90"/>
//   <Particles name="Smoke" effect="EPT_PLANESMOKEFIRE" intensity="1" wind="0 0 1" paused="false"
//              position="..."/>
//   <FlakZone name="Flak1" size="600 600 300" parent="Town" guns="12" delayMin="2" delayMax="8"
//             shellParameter="40" shellKind="0" effect1="EPT_AAFRAG_EXPL" effect2="..." effect3="..."
//             (interactive attributes) position="..."/>
//   <RacePoint kind="0" .../>   <SpawnPoint .../>   <WayPoint .../>   <InteractiveObject .../>
//   <GroundVehicle type="0" scale="1 1 1" (interactive attributes) position="..."/>
//   <AirVehicle .../>   <Ship .../>   (the same; scale "0 0 0", the default, takes the type's)
//   <Building type="0" box="5 5 5" scale="1 1 1" meshCollision="false" .../>  (box: the
//            placeholder type's half extents)
//   <Plane slot="1" type="3" skill="1" mounts="0 -1 1" .../>  (mounts: a weapon kind per mount,
//            -1 none)
//   <CPostProcessScattering node="1" m_fFogRangeNear="6000" .../>   <CPostProcessMotionBlur .../>
//   <CPostProcessCameraDust .../>   <CShadowRenderer .../>   <CAntialiasing node="1"/>
//            (a renderer node's component:
//            the element is the class, node its renderer node, 1 to 16 (1); the other
//            attributes are its variables by name, the ones not given take their defaults)
//
// Interactive attributes, each optional: marker (true), objective (false), side (1), player (0),
// hitPoints (50), disabled (false), sceneValue (0), explosionRange (0), explosionDamage (0),
// immortal (false), and groups: the group path from the outermost group in, names between '/'
// ("Convoy/Escort": Escort inside Convoy). cameras lists the four camera texts between ','.
// Positions and headings as for the engine layer's elements.
#pragma once

class CSceneDescription;

// Makes the description know the game's scene objects. The game's engine plug-in must be
// initialised (its classes registered) before a scene is written.
void RegisterGameSceneObjectKinds(CSceneDescription& description);
