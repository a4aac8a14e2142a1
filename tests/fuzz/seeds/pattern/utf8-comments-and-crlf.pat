; two patterns, a comment and blank lines

*Joints, bed and head joints
0, 0,0, 0,1
90, 0,0, 1,2, 1,-1 ; head joints

*dots
45, 0,0, 0.5,1, 0,-0.25,0,-0.25
